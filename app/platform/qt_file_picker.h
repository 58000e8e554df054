#pragma once

#include "app/platform/file_picker.h"

#include <QPointer>
#include <QString>

class QWidget;

namespace orvanta {

// The system's open-file dialog; the chosen file is read whole.
class QtFilePicker final : public FilePicker {
public:
    explicit QtFilePicker(QWidget* parent);

    std::optional<PickedFile> pickFile(const std::vector<std::string>& extensions) override;

private:
    QPointer<QWidget> parent_;
    QString lastFolder_;
};

} // namespace orvanta
