#pragma once

#include "app/exam/exam_attempt.h"
#include "app/exam/exam_question_area.h"
#include "app/model/exam.h"
#include "app/model/result_record.h"
#include "app/ui/held_keys.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAbstractButton;
class QCheckBox;
class QGraphicsProxyWidget;
class QLabel;
class QPushButton;
class QStackedLayout;
class QTimer;
class QVariantAnimation;
template <typename T> class QFutureWatcher;

namespace orvanta {

class AttemptJournalStore;
class AttemptJournalWriter;
class ElidedLabel;
class ExamStartScreen;
class ExamSurfaceView;
class QuestionPictureCache;
class Theme;

// The exam page, shown alone in the window: the start screen while no attempt
// runs, the full-screen exam view while one does. The attempt's rules live in
// ExamAttempt; this page draws its state and hands every action to it. With a
// journal store, the running attempt is kept on disk, and an attempt that was
// cut short is offered for resuming when the page opens.
class TakeExamView final : public QWidget {
    Q_OBJECT

public:
    struct Inputs {
        const Theme& theme;
        // The version of the exam every attempt of this page runs on.
        ExamSnapshot exam;
        std::string username;
        std::function<void()> onExit;
        std::function<void(ResultRecord)> onFinished;
        std::function<void(const QString&)> onNotice;
        // Where the clock is read and how questions are shuffled; tests set them.
        const Clock* clock = nullptr;
        RandomFactory random = freshlySeededRandom();
        // Where the running attempt is kept; none keeps it in memory only.
        AttemptJournalStore* journal = nullptr;
        // The factor the exam's text is scaled by (Ctrl+plus, Ctrl+minus, Ctrl+0), and
        // where a new one is reported so that the owner can keep it for the user.
        double textScale = 1.0;
        std::function<void(double)> onTextScaleChanged = {};
        // The signed-in user's extra time (150: half as long again) and the candidate
        // name the start screen opens with.
        std::int64_t extraTimePercent = 100;
        QString candidateName = {};
        // A practice attempt: exactly these questions (indexes into the exam), in
        // this order; empty for the exam's own range.
        std::vector<std::size_t> practice = {};
    };

    static constexpr const char* kTimeRanOutWhileClosedNotice =
        "The time of the interrupted attempt ran out; it was submitted as answered";
    static constexpr const char* kTimeUpNotice = "Time is up: your answers were submitted";

    explicit TakeExamView(Inputs inputs, QWidget* parent = nullptr);
    ~TakeExamView() override;

    const ExamAttempt& attempt() const { return *attempt_; }
    // True while the page looks for an interrupted attempt; Start waits for it.
    bool isCheckingJournal() const { return checking_ != nullptr; }
    bool isCompact() const { return compact_; }
    ExamSurfaceView* surface() const { return surface_; }
    ExamQuestionArea* questionArea() const { return area_; }
    // A widget of the exam view by its object name. The view's widgets live on the
    // scaled surface, outside this page's children, so findChild does not reach them.
    template <typename T = QWidget> T* findPart(const QString& name) const {
        for (QWidget* root : {frame_, static_cast<QWidget*>(area_)}) {
            if (root == nullptr) {
                continue;
            }
            if (root->objectName() == name) {
                if (auto* self = qobject_cast<T*>(root)) {
                    return self;
                }
            }
            if (auto* found = root->findChild<T*>(name)) {
                return found;
            }
        }
        return nullptr;
    }
    // One step of the clock, as the one-second timer runs it.
    void tick();
    double textScale() const { return textScale_; }
    // A window the attempt opened (a picture, a dialog); it closes when the attempt ends,
    // however it ends.
    void keepWithAttempt(QWidget* window);
    // The control of the exam view that has the keyboard focus, or nullptr while the
    // view itself has it (or none).
    QWidget* focusedControl() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct JournalCheck;

    QWidget* buildFrame();
    void checkJournal();
    void journalChecked(JournalCheck check);
    void refreshOffer();
    void _resume();
    void _discard();
    void enterExam();
    void journalChange();
    void _start();
    void _submit();
    void _exitExam();
    void leaveExam();
    void _previousQuestion();
    void _nextQuestionOrSubmit();
    void _toggleAnswer();
    void _resetExam();
    // Submitting by the candidate's own hand: with questions unanswered or flagged
    // the review summary comes first.
    void requestSubmit();
    void openReview();
    // Runs `action` at once without answers to lose, else after the candidate agrees.
    void confirmDiscard(const QString& title, const QString& text, const QString& verb,
                        std::function<void()> action);
    void refreshTimeWarning();
    void finish(std::optional<ResultRecord> record);
    const Exam& exam() const { return *attempt_->exam(); }
    const Clock& clock() const {
        return inputs_.clock != nullptr ? *inputs_.clock : static_cast<const Clock&>(systemClock_);
    }
    void rebuild();
    void showQuestionArea(bool fade);
    void refreshArea();
    void endFade();
    void refreshClock();
    void openPicture(const QImage& picture);
    void openAnswer(const QString& text);
    void closeOpened();
    void setTextScale(double scale);
    void toggleFlag();
    void chooseNth(int n);
    enum class ExamKey {
        None,
        Previous,
        Next,
        ToggleAnswer,
        Choose,
        ToggleFlag,
        TextLarger,
        TextSmaller,
        TextReset,
        LeaveControl
    };
    ExamKey examKeyFor(const QKeyEvent& event) const;
    bool _handleExamKey(const QKeyEvent& event);

    Inputs inputs_;
    SystemClock systemClock_;
    std::unique_ptr<ExamAttempt> attempt_;
    QuestionPictureCache* pictures_;
    QStackedLayout* stack_;
    ExamStartScreen* start_;
    ExamSurfaceView* surface_;
    // Keys down on the exam surface: a held key acts once until it is released.
    HeldKeys heldKeys_;
    QTimer* timer_;
    bool compact_ = false;

    AttemptJournalWriter* journal_ = nullptr;
    QFutureWatcher<JournalCheck>* checking_ = nullptr;
    // Known once the journal check is done; every journal of this page carries it.
    std::optional<std::uint64_t> fingerprint_;
    // The interrupted attempt on offer.
    std::optional<AttemptState> offer_;
    std::uint64_t journalledRevision_ = 0;

    // The exam view's parts that change.
    QWidget* frame_ = nullptr;
    QWidget* questionSlot_ = nullptr;
    QLabel* timeLabel_ = nullptr;
    ElidedLabel* candidateLabel_ = nullptr;
    QPushButton* topAnswerButton_ = nullptr;
    QPushButton* resetButton_ = nullptr;
    QLabel* timeWarningLabel_ = nullptr;
    std::int64_t shownWarning_ = 0;
    QLabel* progressLabel_ = nullptr;
    QLabel* answeredLabel_ = nullptr;
    QLabel* positionLabel_ = nullptr;
    QPushButton* previousButton_ = nullptr;
    QPushButton* nextButton_ = nullptr;
    QPushButton* answerButton_ = nullptr;
    QCheckBox* flagBox_ = nullptr;

    ExamQuestionArea* area_ = nullptr;
    QGraphicsProxyWidget* areaLayer_ = nullptr;
    QGraphicsProxyWidget* fadingOut_ = nullptr;
    QVariantAnimation* fade_ = nullptr;
    std::optional<std::size_t> areaPosition_;
    bool areaCompact_ = false;
    QString candidate_;
    double textScale_ = 1.0;
    std::vector<QPointer<QWidget>> opened_;
};

} // namespace orvanta
