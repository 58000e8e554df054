/*
 * Reads, writes and deletes secrets through QtKeychain jobs, one job per call, keyed by the
 * secret's name under the store's service. Each call sets up its job, turns off the plain-file
 * fallback, waits for the job to finish, and then turns the job's error into its result.
 */
#include "app/platform/keychain_credential_store.h"

#include <QEventLoop>
#include <qt6keychain/keychain.h>

namespace orvanta {

namespace {

QString toQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Keychain jobs answer asynchronously; callers here wait for the answer while
// the UI keeps running.
void runToEnd(QKeychain::Job& job) {
    // The job lives on the caller's stack, so it must not delete itself once it finishes.
    job.setAutoDelete(false);
    QEventLoop loop;
    // This is connected before start(), so the loop cannot miss the finished signal.
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.start();
    loop.exec();
}

} // namespace

KeychainCredentialStore::KeychainCredentialStore(QString service) : service_(std::move(service)) {}

std::optional<std::string> KeychainCredentialStore::readSecret(std::string_view name) {
    QKeychain::ReadPasswordJob job(service_);
    job.setInsecureFallback(false);
    job.setKey(toQString(name));
    runToEnd(job);
    // A missing entry is an ordinary answer, not a failure; every other error throws.
    if (job.error() == QKeychain::EntryNotFound) {
        return std::nullopt;
    }
    if (job.error() != QKeychain::NoError) {
        throw CredentialStoreError(job.errorString().toStdString());
    }
    return job.textData().toStdString();
}

bool KeychainCredentialStore::writeSecret(std::string_view name, std::string_view secret) {
    QKeychain::WritePasswordJob job(service_);
    job.setInsecureFallback(false);
    job.setKey(toQString(name));
    job.setTextData(toQString(secret));
    runToEnd(job);
    return job.error() == QKeychain::NoError;
}

bool KeychainCredentialStore::deleteSecret(std::string_view name) {
    QKeychain::DeletePasswordJob job(service_);
    job.setInsecureFallback(false);
    job.setKey(toQString(name));
    runToEnd(job);
    // Deleting an entry that is already gone counts as success.
    return job.error() == QKeychain::NoError || job.error() == QKeychain::EntryNotFound;
}

} // namespace orvanta
