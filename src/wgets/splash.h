#pragma once

#include <QByteArray>
#include <QImage>
#include <QSplashScreen>
#include <QString>

#include "pacore/state/sys_argv.h"

// The start-up picture, shown while the main window is built. Clicks do not close it early.
class ZTSplash : public QSplashScreen
{
    Q_OBJECT

public:
    // Chooses the language and decodes its picture on the calling thread.
    ZTSplash(const QString& resource_dir, const SysArgv& sys_argv);
    // Shows `picture`, decoded beforehand by decode_picture(picture_file(language)); a null
    // picture is read again here.
    ZTSplash(const QString& language, QImage picture);

    // The compiled-in PNG bytes of the picture of `language`, without a copy; empty when the
    // resource is stored compressed.
    static QByteArray picture_file(const QString& language);
    // The picture decoded from `png`, null on failure. It needs no application object and may run
    // on any thread: the start decodes it on a second core while the application object is built
    // (Qt's own image reader must wait for that object).
    static QImage decode_picture(const QByteArray& png);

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
