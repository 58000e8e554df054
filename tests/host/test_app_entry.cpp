// A stand-in application library for the engine tests: it builds one label
// from what the engine hands it.
#include "app/platform/engine_binding.h"
#include "app/platform/plugin_registrar.h"
#include "app/platform/window_manager.h"

#include <QLabel>
#include <QStringList>
#include <QVBoxLayout>
#include <QWidget>

extern "C" __attribute__((visibility("default"))) void
orvantaAppMain(orvanta::EngineBinding& binding) {
    QStringList arguments;
    for (const std::string& argument : binding.arguments()) {
        arguments << QString::fromStdString(argument);
    }
    auto* label = new QLabel(arguments.join(QLatin1Char('|')), binding.view());
    label->setObjectName(QStringLiteral("testAppRoot"));
    label->setProperty("hasWindowManager",
                       binding.plugins().find<orvanta::WindowManager>() != nullptr);
    auto* layout = new QVBoxLayout(binding.view());
    layout->addWidget(label);
    binding.addPostFrameCallback([label] { label->setProperty("afterFirstFrame", true); });
}
