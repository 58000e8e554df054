#pragma once

#include <QIcon>
#include <QPalette>
#include <QString>

namespace orvanta {

// Code points of the Material Design icon font that ships with the program.
namespace glyph {
inline constexpr char16_t kAccountOutline = 0xF013;
inline constexpr char16_t kAccountPlus = 0xF014;
inline constexpr char16_t kChartLine = 0xF12A;
inline constexpr char16_t kCheck = 0xF12C;
inline constexpr char16_t kClose = 0xF156;
inline constexpr char16_t kCloseCircle = 0xF159;
inline constexpr char16_t kDelete = 0xF1C0;
inline constexpr char16_t kDownload = 0xF1DA;
inline constexpr char16_t kContentSave = 0xF193;
inline constexpr char16_t kContentCopy = 0xF18F;
inline constexpr char16_t kArrowUp = 0xF05D;
inline constexpr char16_t kArrowDown = 0xF045;
inline constexpr char16_t kMagnify = 0xF349;
inline constexpr char16_t kImage = 0xF2E9;
inline constexpr char16_t kImageFilterCenterFocus = 0xF2F1;
inline constexpr char16_t kImageFilterNone = 0xF2F6;
inline constexpr char16_t kInformation = 0xF2FC;
inline constexpr char16_t kCheckCircle = 0xF5E0;
inline constexpr char16_t kEye = 0xF208;
inline constexpr char16_t kEyeOff = 0xF209;
inline constexpr char16_t kFileImport = 0xF220;
inline constexpr char16_t kFingerprint = 0xF237;
inline constexpr char16_t kFolderUpload = 0xF259;
inline constexpr char16_t kLockOutline = 0xF341;
inline constexpr char16_t kLogout = 0xF343;
inline constexpr char16_t kNoteText = 0xF39E;
inline constexpr char16_t kPencil = 0xF3EB;
inline constexpr char16_t kPlay = 0xF40A;
inline constexpr char16_t kPlayCircle = 0xF40C;
inline constexpr char16_t kPlayCircleOutline = 0xF40D;
inline constexpr char16_t kPlus = 0xF415;
inline constexpr char16_t kPoll = 0xF41F;
inline constexpr char16_t kPollBox = 0xF420;
inline constexpr char16_t kPower = 0xF425;
inline constexpr char16_t kRedo = 0xF44E;
inline constexpr char16_t kSettings = 0xF493;
inline constexpr char16_t kSchool = 0xF474;
inline constexpr char16_t kTimer = 0xF51B;
inline constexpr char16_t kTimerSand = 0xF51F;
inline constexpr char16_t kUndo = 0xF54C;
inline constexpr char16_t kUpload = 0xF552;
inline constexpr char16_t kViewDashboard = 0xF56E;
inline constexpr char16_t kViewQuilt = 0xF574;
} // namespace glyph

inline QString glyphText(char16_t codePoint) {
    return QString(QChar(codePoint));
}

// An icon that draws one glyph of the icon font in a colour of the application
// palette, looked up when it is painted, so that it follows theme switches.
QIcon glyphIcon(char16_t codePoint, QPalette::ColorRole role);

} // namespace orvanta
