; The Orvanta installer. Installs the program folder gathered by
; scripts/build-windows.sh, for the current user (the default, no administrator
; rights needed) or for every user of the computer.
;
; Built by scripts/make-windows-installer.sh, which defines:
;   VERSION        the program's version, 1.2.3
;   PROGRAM_DIR    the program folder to install, as it stands
;   OUTFILE        the installer to write
;   UNINSTALL_LIST a file of Delete and RMDir lines for the program's own files
;
; Command line: /S silent, /CurrentUser or /AllUsers, /D=<folder> (last).
; Exit codes: 0 installed; 1 cancelled; 2 not installed, for instance because
; Orvanta is running and was not closed.

Unicode true
Target amd64-unicode
ManifestDPIAware true
SetCompressor /SOLID lzma

!ifndef VERSION
  !error "VERSION is not defined: build with scripts/make-windows-installer.sh"
!endif
!ifndef PROGRAM_DIR
  !error "PROGRAM_DIR is not defined: build with scripts/make-windows-installer.sh"
!endif
!ifndef OUTFILE
  !error "OUTFILE is not defined: build with scripts/make-windows-installer.sh"
!endif
!ifndef UNINSTALL_LIST
  !error "UNINSTALL_LIST is not defined: build with scripts/make-windows-installer.sh"
!endif

!define PRODUCT "Orvanta"
!define PROGRAM_EXE "orvanta.exe"
!define UNINSTALLER "uninstall.exe"
!define SHORTCUT "Orvanta.lnk"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Orvanta"
; The class of the program's main window (host/win32/win32_window.h).
!define WINDOW_CLASS "ORVANTA_HOST_WINDOW"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
BrandingText "${PRODUCT} ${VERSION}"

; Per user or per machine. Installing for every user needs administrator
; rights; without them the choice page is skipped and the install is per user.
!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_INSTALLMODE_DEFAULT_CURRENTUSER
!define MULTIUSER_INSTALLMODE_INSTDIR "${PRODUCT}"
!define MULTIUSER_USE_PROGRAMFILES64
!define MULTIUSER_INSTALLMODE_FUNCTION InstallModeChosen
!include MultiUser.nsh
!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh

; /D= as given on the command line: choosing an install mode resets $INSTDIR
; to that mode's default folder, which must not override an explicit folder.
Var CommandLineFolder
; The user's own data folder, named on the uninstaller's page.
Var UserDataFolder

!define MUI_ICON "${__FILEDIR__}/../../host/win32/resources/orvanta.ico"
!define MUI_UNICON "${__FILEDIR__}/../../host/win32/resources/orvanta.ico"
!define MUI_ABORTWARNING

!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES

!define MUI_UNCONFIRMPAGE_TEXT_TOP "Orvanta will be removed from the folder below. \
Your results and preferences in $UserDataFolder are kept; delete that folder \
yourself if you no longer need them."
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "English"

VIProductVersion "${VERSION}.0"
VIFileVersion "${VERSION}.0"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "CompanyName" "${PRODUCT}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileDescription" "${PRODUCT} ${VERSION} setup"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "LegalCopyright" "© ${PRODUCT}"

; Files of a running program cannot be replaced or removed. A running copy is
; one with its main window open, or one whose orvanta.exe in $INSTDIR cannot be
; opened for writing. Asks to close it; gives up with exit code 2 when the
; user cancels, and at once when silent.
!macro DEFINE_WAIT_UNTIL_CLOSED PREFIX
Function ${PREFIX}WaitUntilClosed
  ${Do}
    StrCpy $1 ""
    FindWindow $0 "${WINDOW_CLASS}"
    ${If} $0 <> 0
      StrCpy $1 running
    ${ElseIf} ${FileExists} "$INSTDIR\${PROGRAM_EXE}"
      ClearErrors
      FileOpen $0 "$INSTDIR\${PROGRAM_EXE}" a
      ${If} ${Errors}
        StrCpy $1 running
      ${Else}
        FileClose $0
      ${EndIf}
    ${EndIf}
    ${If} $1 == ""
      Return
    ${EndIf}
    DetailPrint "Orvanta is running."
    ${IfNot} ${Cmd} `MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "Orvanta is running. Close it, then choose Retry." /SD IDCANCEL IDRETRY`
      SetErrorLevel 2
      Quit
    ${EndIf}
  ${Loop}
FunctionEnd
!macroend
!insertmacro DEFINE_WAIT_UNTIL_CLOSED ""
!insertmacro DEFINE_WAIT_UNTIL_CLOSED "un."

Function .onInit
  StrCpy $CommandLineFolder $INSTDIR
  !insertmacro MULTIUSER_INIT
FunctionEnd

; After each choice of mode: an explicit /D= folder stays; otherwise the folder
; of an earlier install in the same mode, if there is one, else the mode's default.
Function InstallModeChosen
  ${If} $CommandLineFolder != ""
    StrCpy $INSTDIR $CommandLineFolder
  ${Else}
    ReadRegStr $0 SHCTX "${UNINSTALL_KEY}" "InstallLocation"
    ${If} $0 != ""
      StrCpy $INSTDIR $0
    ${EndIf}
  ${EndIf}
FunctionEnd

Section "Orvanta"
  SectionIn RO
  Call WaitUntilClosed

  SetOutPath "$INSTDIR"
  File /r "${PROGRAM_DIR}/*"
  WriteUninstaller "$INSTDIR\${UNINSTALLER}"

  ; The shortcut's working folder is the output folder: the install folder.
  SetOutPath "$INSTDIR"
  CreateShortcut "$SMPROGRAMS\${SHORTCUT}" "$INSTDIR\${PROGRAM_EXE}"

  ; SHCTX is HKCU for a per-user install and HKLM for a per-machine one.
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${PRODUCT}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${PROGRAM_EXE}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  IntFmt $0 "0x%08X" $0
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" "$0"
SectionEnd

Function un.onInit
  SetShellVarContext current
  StrCpy $UserDataFolder "$APPDATA\${PRODUCT}"
  !insertmacro MULTIUSER_UNINIT
  ; The uninstaller works on the folder it was started from ($INSTDIR). That
  ; install is per machine when the computer-wide entry names this folder.
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 == $INSTDIR
    Call un.MultiUser.InstallMode.AllUsers
    ${If} $MultiUser.InstallMode != "AllUsers"
      MessageBox MB_OK|MB_ICONSTOP "Orvanta was installed for all users of this computer; \
only an administrator can remove it." /SD IDOK
      SetErrorLevel 2
      Quit
    ${EndIf}
  ${Else}
    Call un.MultiUser.InstallMode.CurrentUser
  ${EndIf}
FunctionEnd

Section "Uninstall"
  Call un.WaitUntilClosed

  ; Only what the installer put there: the folder may hold other files when
  ; it was chosen by hand.
  !include /CHARSET=UTF8 "${UNINSTALL_LIST}"
  Delete "$INSTDIR\${UNINSTALLER}"
  RMDir "$INSTDIR"

  ; The shortcut and the entry belong to the latest install in this mode;
  ; another folder's uninstaller leaves them alone.
  ReadRegStr $0 SHCTX "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 == ""
  ${OrIf} $0 == $INSTDIR
    Delete "$SMPROGRAMS\${SHORTCUT}"
    DeleteRegKey SHCTX "${UNINSTALL_KEY}"
  ${EndIf}
SectionEnd
