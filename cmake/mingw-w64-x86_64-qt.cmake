# Cross-compiling the whole program for 64-bit Windows with Debian's mingw-w64
# (POSIX threads), against the libraries scripts/build-windows-deps.sh builds
# into ORVANTA_WINDOWS_PREFIX. Every DLL shares the compiler's run-time DLLs,
# which ship beside the program.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

# try_compile() reads this file again in a project of its own.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ORVANTA_WINDOWS_PREFIX)
if(NOT ORVANTA_WINDOWS_PREFIX)
  set(ORVANTA_WINDOWS_PREFIX "$ENV{ORVANTA_WINDOWS_PREFIX}")
endif()
if(NOT ORVANTA_WINDOWS_PREFIX)
  message(FATAL_ERROR "ORVANTA_WINDOWS_PREFIX names the folder of the cross-built libraries")
endif()

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 ${ORVANTA_WINDOWS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Qt's moc, rcc and uic come from the host's Qt of the same version.
set(QT_HOST_PATH /usr)
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake)

# The libraries' pkg-config files, and none of the host's.
set(ENV{PKG_CONFIG_LIBDIR} "${ORVANTA_WINDOWS_PREFIX}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
