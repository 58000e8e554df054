#pragma once

#include "app/platform/file_picker.h"

#include <QPointer>
#include <QString>

class QWidget;

namespace orvanta {

// The system's open-file dialog. The chosen file comes back with its path and a
// stream of its content, so that a big file is read by whoever reads the
// stream, off the UI thread if it likes, rather than inside the dialog step.
class QtFilePicker final : public FilePicker {
public:
    explicit QtFilePicker(QWidget* parent);

    std::optional<PickedFile> pickFile(const std::vector<std::string>& extensions) override;
    std::optional<std::filesystem::path> chooseSaveFile(std::string_view suggestedName) override;

private:
    QPointer<QWidget> parent_;
    QString lastFolder_;
    QString lastSaveFolder_;
};

} // namespace orvanta
