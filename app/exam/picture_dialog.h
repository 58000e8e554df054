#pragma once
// A stand-in with the dialog's interface, replaced when the dialog lands.
#include <QDialog>
#include <QImage>
namespace orvanta {
class Theme;
class PictureDialog final : public QDialog {
public:
    PictureDialog(const Theme&, QImage, QWidget* parent) : QDialog(parent) {
        setObjectName("pictureDialog");
    }
};
} // namespace orvanta
