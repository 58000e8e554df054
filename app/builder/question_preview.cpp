/*
 * Shows one question in a modal dialog, read-only, as the exam page would show it. An exam surface
 * view fills the dialog, and a frame laid over it holds a bar with the title, an answer toggle and
 * Close, above an exam question area. The dialog takes the size of the window it opens over, and
 * that size decides whether the area uses its compact layout. After construction, only the answer
 * button and the picture toggle change state_, and each change reaches the area through rebuild.
 * Pictures are decoded on a worker thread and handed to the area when they are ready.
 */
#include "app/builder/question_preview.h"

#include "app/exam/exam_surface.h"
#include "app/exam/exam_surface_view.h"
#include "app/exam/question_pictures.h"
#include "app/platform/when_ready.h"
#include "app/ui/buttons.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>
#include <utility>

namespace orvanta {

namespace {

const QColor kSurfaceGrey(0xF3, 0xF4, 0xF6);
constexpr int kMargin = 24;

// Both bar buttons share one look: bold 16-pixel text, at least 40 pixels tall.
FilledButton* barButton(const QString& text, const QString& name, QWidget* parent) {
    auto* button = new FilledButton(text, parent);
    button->setObjectName(name);
    button->setMinimumHeight(40);
    QFont bold = button->font();
    bold.setBold(true);
    bold.setPixelSize(16);
    button->setFont(bold);
    return button;
}

} // namespace

QuestionPreview::QuestionPreview(const Theme& theme, Question question, QWidget* parent)
    : QDialog(parent), theme_(theme), question_(std::move(question)),
      surface_(new ExamSurfaceView(kSurfaceGrey, this)) {
    setObjectName(QStringLiteral("questionPreview"));
    setWindowTitle(QStringLiteral("Preview"));
    setModal(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(surface_);

    // The size of the exam page: the whole window it would fill.
    const QWidget* over = parent != nullptr ? parent->window() : nullptr;
    // Without a parent window the page takes the primary screen's size, or 1920 by 1080 when there
    // is no screen.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize screenSize = screen != nullptr ? screen->size() : QSize(1920, 1080);
    const QSize page = over != nullptr ? over->size() : screenSize;
    resize(page);
    // The page size is weighed against the screen size, so the preview picks the layout the exam
    // would use in a window of this size.
    const bool compact = ExamSurface::isCompact(page.width(), page.height(), screenSize.width(),
                                                screenSize.height());

    auto* frame = new QWidget;
    frame->setObjectName(QStringLiteral("questionPreviewFrame"));
    frame->setAttribute(Qt::WA_TranslucentBackground);
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(kMargin, 10, kMargin, kMargin);
    layout->setSpacing(10);
    auto* bar = new QHBoxLayout;
    auto* title = new QLabel(QStringLiteral("Preview"), frame);
    QFont heading = title->font();
    heading.setBold(true);
    heading.setPixelSize(22);
    title->setFont(heading);
    answerButton_ = barButton(QString(), QStringLiteral("previewAnswerButton"), frame);
    // state_ is the only record of what is shown; the toggle flips it and rebuild pushes it to the
    // area.
    connect(answerButton_, &QPushButton::clicked, this, [this] {
        state_.showAnswer = !state_.showAnswer;
        rebuild();
    });
    QPushButton* close =
        barButton(QStringLiteral("Close"), QStringLiteral("previewCloseButton"), frame);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    bar->addWidget(title);
    bar->addStretch(1);
    bar->addWidget(answerButton_);
    bar->addWidget(close);
    layout->addLayout(bar);

    // Read-only: choosing and dragging change nothing here.
    area_ = new ExamQuestionArea(
        ExamQuestionArea::Inputs{theme_, question_, compact, [](const std::string&) {},
                                 [](const LabelMap&) {},
                                 [this] {
                                     state_.imageExpanded = !state_.imageExpanded;
                                     rebuild();
                                 },
                                 [](const QImage&) {}},
        frame);
    area_->setAttribute(Qt::WA_TranslucentBackground);
    layout->addWidget(area_, 1);
    // The frame covers the surface's whole ExamSurface::kWidth by kHeight extent.
    surface_->addLayer(frame, QRectF(0, 0, ExamSurface::kWidth, ExamSurface::kHeight));

    // One false per choice, so nothing starts chosen; this must come before the first rebuild
    // hands state_ to the area.
    state_.chosen.assign(question_.choices.size(), false);
    rebuild();
    // The worker gets its own copy of the question and never touches question_, which the area
    // refers to. A decode that throws yields empty pictures, so the preview still shows, just
    // without them.
    whenReady(QtConcurrent::run([question = question_]() -> QuestionPictures {
                  try {
                      return QuestionPictures::decode(question);
                  } catch (const std::exception&) {
                      return {};
                  }
              }),
              area_, [this](const QuestionPictures& pictures) { area_->setPictures(pictures); });
    answerButton_->setFocus();
}

void QuestionPreview::rebuild() {
    // The label names what a click will do next.
    answerButton_->setText(state_.showAnswer ? QStringLiteral("Hide Answer")
                                             : QStringLiteral("Show Answer"));
    area_->setState(state_);
}

} // namespace orvanta
