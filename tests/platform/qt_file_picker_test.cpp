/*
 * Checks the Qt file picker, which opens a modal open-file dialog. It returns the chosen file's
 * name and path with a stream to read it, and returns nothing when the dialog is cancelled. Each
 * test queues an answer with answerDialog before calling pickFile. That answer runs only once the
 * dialog's own event loop is spinning. The file is then read through the stream on another thread,
 * as the import does.
 */
#include "app/platform/qt_file_picker.h"
#include "tests/support/temp_folder.h"

#include <QApplication>
#include <QFileDialog>
#include <QTimer>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <thread>
#include <variant>

namespace orvanta {
namespace {

// Answers the open-file dialog as soon as it shows: picks `path`, or cancels
// when it is empty. Records the filter the dialog offered.
void answerDialog(const QString& path, QString* filter) {
    // A zero-delay timer fires on the next pass of the event loop, and the modal dialog's loop is
    // the first one to run. ASSERT_NE inside this lambda returns from the lambda only.
    QTimer::singleShot(0, [path, filter] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        *filter = dialog->selectedNameFilter();
        if (path.isEmpty()) {
            dialog->reject();
        } else {
            dialog->selectFile(path);
            // accept is invoked by name through Qt's meta-object system, so the dialog closes as
            // if the user had confirmed.
            QMetaObject::invokeMethod(dialog, "accept");
        }
    });
}

// Everything the stream gives, read the way the import reads it: on a worker.
std::string readOnWorker(FileReadStream& stream) {
    std::string content;
    std::string failure;
    std::thread worker([&] {
        // Reads until StreamEnd. An error stops the loop and is reported through `failure`, and
        // any other event is taken to be a chunk.
        for (StreamEvent event = stream.next(); !std::holds_alternative<StreamEnd>(event);
             event = stream.next()) {
            if (auto* error = std::get_if<StreamError>(&event)) {
                failure = error->message;
                break;
            }
            const auto& bytes = std::get<StreamChunk>(event).bytes;
            content.append(bytes.begin(), bytes.end());
        }
        // cancel() runs after the last event as well as after an error, closing the stream from
        // the worker thread.
        stream.cancel();
    });
    // join() comes before content and failure are read, so the worker has finished writing them.
    worker.join();
    EXPECT_EQ(failure, "");
    return content;
}

TEST(QtFilePickerTest, ReturnsTheChosenFileAsAStreamOrNothingWhenCancelled) {
    test_support::TempFolder folder;
    const std::filesystem::path bank = folder.path() / "Bank.TXT";
    std::ofstream(bank, std::ios::binary) << "Q: one?\nA. x\nB. y\nAnswer: A\n";

    QtFilePicker picker(nullptr);
    QString filter;
    answerDialog(QString::fromStdString(bank.string()), &filter);
    // The extensions are given in lower case, yet the offered filter has "*.EXAM" as well as
    // "*.txt", so the file Bank.TXT is offered too.
    const std::optional<PickedFile> picked = picker.pickFile({"txt", "exam"});
    ASSERT_TRUE(picked.has_value());
    EXPECT_EQ(picked->name, "Bank.TXT");
    EXPECT_EQ(picked->path, bank.string());
    // Nothing is read inside the dialog step.
    EXPECT_FALSE(picked->bytes.has_value());
    ASSERT_NE(picked->stream, nullptr);
    EXPECT_EQ(readOnWorker(*picked->stream), "Q: one?\nA. x\nB. y\nAnswer: A\n");
    EXPECT_TRUE(filter.contains(QStringLiteral("*.txt")));
    EXPECT_TRUE(filter.contains(QStringLiteral("*.EXAM")));

    // An empty path makes the answer reject the dialog, and pickFile then returns no file.
    answerDialog(QString(), &filter);
    EXPECT_FALSE(picker.pickFile({"txt", "exam"}).has_value());
}

TEST(QtFilePickerTest, ABigFileComesWholeAndInOrderThroughSeveralChunks) {
    test_support::TempFolder folder;
    const std::filesystem::path bank = folder.path() / "big.txt";
    std::string content;
    // Appends numbered lines until the text reaches 9,000,000 bytes, so each line's place shows
    // whether the chunks arrive whole and in order.
    for (int i = 0; content.size() < 9'000'000; ++i) {
        content += "Q: " + std::to_string(i) + " line\n";
    }
    std::ofstream(bank, std::ios::binary) << content;

    QtFilePicker picker(nullptr);
    QString filter;
    answerDialog(QString::fromStdString(bank.string()), &filter);
    const std::optional<PickedFile> picked = picker.pickFile({"txt"});
    ASSERT_TRUE(picked.has_value());
    ASSERT_NE(picked->stream, nullptr);
    EXPECT_EQ(readOnWorker(*picked->stream), content);
}

} // namespace
} // namespace orvanta
