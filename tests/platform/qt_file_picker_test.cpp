#include "app/platform/qt_file_picker.h"
#include "tests/support/temp_folder.h"

#include <QApplication>
#include <QFileDialog>
#include <QTimer>
#include <gtest/gtest.h>

#include <fstream>

namespace orvanta {
namespace {

// Answers the open-file dialog as soon as it shows: picks `path`, or cancels
// when it is empty. Records the filter the dialog offered.
void answerDialog(const QString& path, QString* filter) {
    QTimer::singleShot(0, [path, filter] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        *filter = dialog->selectedNameFilter();
        if (path.isEmpty()) {
            dialog->reject();
        } else {
            dialog->selectFile(path);
            QMetaObject::invokeMethod(dialog, "accept");
        }
    });
}

TEST(QtFilePickerTest, ReturnsTheChosenFileWithItsBytesOrNothingWhenCancelled) {
    test_support::TempFolder folder;
    const std::filesystem::path bank = folder.path() / "Bank.TXT";
    std::ofstream(bank, std::ios::binary) << "Q: one?\nA. x\nB. y\nAnswer: A\n";

    QtFilePicker picker(nullptr);
    QString filter;
    answerDialog(QString::fromStdString(bank.string()), &filter);
    const std::optional<PickedFile> picked = picker.pickFile({"txt", "exam"});
    ASSERT_TRUE(picked.has_value());
    EXPECT_EQ(picked->name, "Bank.TXT");
    EXPECT_EQ(picked->path, bank.string());
    ASSERT_TRUE(picked->bytes.has_value());
    EXPECT_EQ(std::string(picked->bytes->begin(), picked->bytes->end()),
              "Q: one?\nA. x\nB. y\nAnswer: A\n");
    EXPECT_TRUE(filter.contains(QStringLiteral("*.txt")));
    EXPECT_TRUE(filter.contains(QStringLiteral("*.EXAM")));

    answerDialog(QString(), &filter);
    EXPECT_FALSE(picker.pickFile({"txt", "exam"}).has_value());
}

} // namespace
} // namespace orvanta
