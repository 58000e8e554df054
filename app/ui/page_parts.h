#pragma once

class QLabel;
class QScrollArea;
class QString;
class QWidget;

namespace orvanta {

// A label for text that comes from users or files (titles, question texts, user
// ids, file names). It is always plain text: as rich text a title could restyle
// the window or make it load the local file an <img> tag names. Its size grows
// with the text, so text of any length belongs in an ElidedLabel (one line) or
// a WrappingLabel (several lines) instead.
QLabel* plainTextLabel(const QString& text, QWidget* parent);

// A bold heading in the text font at the given pixel size.
QLabel* headingLabel(const QString& text, int pixelSize, QWidget* parent);

// A frameless scroll area around a page body that lets the card or the page
// behind it show through: neither the viewport nor the body paints a
// background of its own. It is no Tab stop.
QScrollArea* transparentScrollArea(QWidget* body, QWidget* parent = nullptr);

} // namespace orvanta
