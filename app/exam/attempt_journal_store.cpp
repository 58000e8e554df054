/*
 * Loads, saves and removes the journal file of one attempt. load checks a journal against the
 * user, the exam fingerprint and the question count, and either hands it back while leaving the
 * file in place or renames the file aside.
 */
#include "app/exam/attempt_journal_store.h"

#include "app/platform/atomic_file.h"
#include "app/platform/data_locations.h"

#include <fstream>
#include <iterator>
#include <utility>

namespace orvanta {

AttemptJournalStore::AttemptJournalStore(std::filesystem::path file) : file_(std::move(file)) {}

std::filesystem::path AttemptJournalStore::defaultFile() {
    return dataDirectory() / "attempt.journal.json";
}

AttemptJournalStore::Loaded AttemptJournalStore::load(std::string_view user,
                                                      std::uint64_t examFingerprint,
                                                      std::size_t questionCount) const {
    std::error_code ec;
    if (!std::filesystem::exists(file_, ec)) {
        return {};
    }
    // Starting as Unreadable means a file that cannot be opened or parsed, or whose attempt does
    // not fit the exam, ends here.
    Loaded loaded;
    loaded.found = Found::Unreadable;
    std::ifstream in(file_, std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(in), {}};
    if (in.is_open()) {
        JournalReading reading = readAttemptJournal(bytes);
        if (auto* journal = std::get_if<AttemptJournal>(&reading)) {
            if (journal->user != user) {
                loaded.found = Found::OtherUser;
            } else if (journal->examFingerprint != examFingerprint) {
                loaded.found = Found::OtherExam;
            } else if (attemptStateFits(journal->attempt, questionCount)) {
                loaded.found = Found::Resumable;
                loaded.journal = std::move(*journal);
                return loaded;
            }
        } else if (std::holds_alternative<NewerJournalFormat>(reading)) {
            loaded.found = Found::NewerFormat;
        }
    }
    // The file is closed before the rename, as some platforms refuse to rename an open file.
    in.close();
    const std::filesystem::path aside = asideName(file_);
    // If the rename fails, keptAside stays empty and the file stays where it was.
    std::filesystem::rename(file_, aside, ec);
    if (!ec) {
        loaded.keptAside = aside;
    }
    return loaded;
}

bool AttemptJournalStore::save(const AttemptJournal& journal) const {
    return writeFileAtomically(file_, attemptJournalText(journal));
}

bool AttemptJournalStore::remove() const {
    std::error_code ec;
    // Removing a file that does not exist sets no error, so this is true when no journal was
    // there.
    std::filesystem::remove(file_, ec);
    return !ec;
}

} // namespace orvanta
