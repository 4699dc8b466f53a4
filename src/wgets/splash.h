#pragma once

#include <QSplashScreen>
#include <QString>

#include "pacore/state/sys_argv.h"

// The start-up picture, shown while the main window is built. Clicks do not close it early.
class ZTSplash : public QSplashScreen
{
    Q_OBJECT

public:
    ZTSplash(const QString& resource_dir, const SysArgv& sys_argv);

    // "zh" or "en", the language of the picture shown.
    const QString& language() const { return _language; }

    // The picture's language: from lang when given ("zh" for zh, ja and ko); otherwise "zh" when
    // the system locale name or the "lang" entry of settings.json in the resource folder begins
    // with zh, ja or ko; otherwise "en".
    static QString choose_language(const QString& lang, const QString& system_locale,
                                   const QString& resource_dir);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;

private:
    QString _language;
};
