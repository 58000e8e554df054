#include "app/import/import_view.h"

#include "app/ui/app_card.h"
#include "app/ui/buttons.h"
#include "app/ui/icons.h"
#include "app/ui/page_parts.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace orvanta {

ImportView::ImportView(Inputs inputs, QWidget* parent)
    : QWidget(parent), inputs_(std::move(inputs)) {
    setObjectName(QStringLiteral("importView"));

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* heading = headingLabel(QStringLiteral("Import Questions"), 24, body);
    heading->setObjectName(QStringLiteral("importHeading"));
    column->addWidget(heading);
    column->addSpacing(10);

    auto* formats = new QLabel(
        QStringLiteral("Supported formats: .txt and .exam only. TXT files are automatically "
                       "cleaned/formatted before import. On Android/iPhone/iPad/macOS, use the "
                       "system Files/Open picker."),
        body);
    formats->setObjectName(QStringLiteral("importFormats"));
    formats->setWordWrap(true);
    column->addWidget(formats);
    column->addSpacing(18);

    auto* button = new FilledButton(QStringLiteral("Import File"), body);
    button->setObjectName(QStringLiteral("importFileButton"));
    button->setIcon(glyphIcon(glyph::kFileImport, QPalette::HighlightedText));
    button->setIconSize(QSize(20, 20));
    button->setMinimumHeight(44);
    connect(button, &QPushButton::clicked, this, [this] {
        if (inputs_.onImport) {
            inputs_.onImport();
        }
    });
    column->addWidget(button, 0, Qt::AlignLeft);
    column->addSpacing(24);

    auto* hint = new QLabel(
        QStringLiteral("TXT auto-formatting supports QUESTION NO:, Q:, A-D answers, Answer:, "
                       "joined answers, and removes Explanation/Solution-only blocks."),
        body);
    hint->setObjectName(QStringLiteral("importHint"));
    hint->setWordWrap(true);
    hint->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    column->addWidget(hint);

    auto* card = new AppCard(body, QMargins(24, 24, 24, 24));
    card->setObjectName(QStringLiteral("importCard"));

    auto* content = new QWidget;
    auto* page = new QVBoxLayout(content);
    page->setContentsMargins(24, 24, 24, 24);
    page->addWidget(card);
    page->addStretch(1);

    auto* scroll = transparentScrollArea(content, this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
}

} // namespace orvanta
