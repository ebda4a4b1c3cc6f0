// SPDX-License-Identifier: BSD-3-Clause
// marl-view: an alignment window on the command library's Qt adapter.
//   marl-view [FILE]                      opens FILE (aligned FASTA), or the built-in sample
//   marl-view --screenshot OUT.png [FILE] renders the window offscreen to OUT.png and exits
#include "main_window.h"

#include <QApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char** argv)
{
    QString screenshot;
    QString path;
    for (int i = 1; i < argc; ++i) {
        QString const argument = QString::fromLocal8Bit(argv[i]);
        if (argument == QStringLiteral("--screenshot") && i + 1 < argc) {
            screenshot = QString::fromLocal8Bit(argv[++i]);
        } else if (argument.startsWith(QLatin1Char('-')) || !path.isEmpty()) {
            std::fprintf(stderr, "usage: marl-view [--screenshot OUT.png] [FILE]\n");
            return 2;
        } else {
            path = argument;
        }
    }
    // A screenshot needs no display.
    if (!screenshot.isEmpty() && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QApplication application(argc, argv);
    marlview::MainWindow window;
    if (path.isEmpty()) {
        window.showSample();
    } else {
        QString error;
        if (!window.openFile(path, error)) {
            std::fprintf(stderr, "marl-view: %s\n", qPrintable(error));
            return 2;
        }
    }
    window.resize(860, 300);
    window.show();
    if (screenshot.isEmpty())
        return application.exec();
    QApplication::processEvents();
    if (!window.grab().save(screenshot)) {
        std::fprintf(stderr, "marl-view: cannot write %s\n", qPrintable(screenshot));
        return 1;
    }
    return 0;
}
