#include "app/shell/orvanta_app.h"

#include "app/ui/theme.h"

#include <QApplication>
#include <QLocale>
#include <QVBoxLayout>

namespace orvanta {

OrvantaApp::OrvantaApp(const std::function<QWidget*(Theme& theme, QWidget* parent)>& makeHome,
                       QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("orvantaApp"));
    setWindowTitle(QStringLiteral("Orvanta"));
    // Dates, numbers and the dialogs' texts are US English whatever the system says.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    theme_ = std::make_unique<Theme>(*qApp);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    home_ = makeHome(*theme_, this);
    layout->addWidget(home_);
}

OrvantaApp::~OrvantaApp() = default;

} // namespace orvanta
