#pragma once

#include "app/platform/biometric_verifier.h"

#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace orvanta {

// A scripted verifier: what the device supports, what a verification answers
// (or the error it fails with), and a hook that runs while the user would be
// looking at the prompt. It answers before returning, as a verifier may; with
// `answerLater` the answers wait until the test gives them, as a prompt that
// is still open does.
class FakeBiometricVerifier final : public BiometricVerifier {
public:
    bool supported = false;
    bool biometrics = false;
    bool answer = true;
    std::string error;
    bool answerLater = false;
    std::function<void()> duringPrompt;
    int supportChecks = 0;
    int prompts = 0;
    std::string lastReason;
    VerificationOptions lastOptions;

    void checkSupport(SupportCallback done) override {
        ++supportChecks;
        if (answerLater) {
            openChecks_.push_back(std::move(done));
        } else {
            done(BiometricSupport{supported, biometrics});
        }
    }
    void authenticate(std::string_view reason, const VerificationOptions& options,
                      VerificationCallback done) override {
        ++prompts;
        lastReason = reason;
        lastOptions = options;
        if (duringPrompt) {
            duringPrompt();
        }
        if (answerLater) {
            openPrompts_.push_back(std::move(done));
        } else {
            done(scripted());
        }
    }

    std::size_t openPrompts() const { return openPrompts_.size(); }
    // Answers the prompt opened first, with `outcome` or else as scripted.
    // False when no prompt is open.
    bool answerPrompt(std::optional<VerificationOutcome> outcome = std::nullopt) {
        if (openPrompts_.empty()) {
            return false;
        }
        VerificationCallback done = std::move(openPrompts_.front());
        openPrompts_.pop_front();
        done(outcome ? *outcome : scripted());
        return true;
    }
    // Answers the support question asked first, as scripted.
    bool answerSupportCheck() {
        if (openChecks_.empty()) {
            return false;
        }
        SupportCallback done = std::move(openChecks_.front());
        openChecks_.pop_front();
        done(BiometricSupport{supported, biometrics});
        return true;
    }

private:
    VerificationOutcome scripted() const {
        if (!error.empty()) {
            return VerificationOutcome::failed(error);
        }
        return answer ? VerificationOutcome::verified() : VerificationOutcome::declined();
    }

    std::deque<SupportCallback> openChecks_;
    std::deque<VerificationCallback> openPrompts_;
};

} // namespace orvanta
