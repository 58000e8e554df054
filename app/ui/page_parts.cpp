#include "app/ui/page_parts.h"

#include <QLabel>
#include <QScrollArea>

namespace orvanta {

QLabel* plainTextLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    return label;
}

QLabel* headingLabel(const QString& text, int pixelSize, QWidget* parent) {
    QLabel* label = plainTextLabel(text, parent);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setWeight(QFont::Bold);
    label->setFont(font);
    return label;
}

QScrollArea* transparentScrollArea(QWidget* body, QWidget* parent) {
    auto* scroll = new QScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    // It shows nothing that takes keys itself, so Tab must not stop on it: the
    // focused control inside is kept in view instead.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidgetResizable(true);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setWidget(body);
    // setWidget turns the body's background on; the card behind shows instead.
    body->setAutoFillBackground(false);
    return scroll;
}

} // namespace orvanta
