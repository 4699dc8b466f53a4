/*
 * A modeless dialog that shows the names in the shared state's sys_choice_stat as one sentence.
 * Its button, or closing the window, empties that list and hides the dialog. showup rebuilds the
 * text each time, so the label matches the list at the moment it is shown. choice_text joins the
 * names with the translated comma and "and", then appends the ending. In Chinese, Japanese and
 * Korean it puts a space wherever a Latin character meets a translated joining text.
 */
#include "wgets/choice.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QLocale>
#include <QPushButton>

#include "pacore/state/args.h"
#include "wgets/general.h"

namespace {

// The characters that file names keep: ASCII letters and digits and ()[]_-+=.,
bool is_latin(QChar c)
{
    // Only code points below 128 count, so letters and digits of other scripts never get a space
    // added.
    return c.unicode() < 128 && (c.isLetterOrNumber() || QStringLiteral("()[]_-+=.,").contains(c));
}

bool cjk_language(const Args& args)
{
    // "default" is read as no language, so no prefix matches and spacing stays off.
    const QString lang = args.lang == QLatin1String("default") ? QString() : args.lang;
    return lang.startsWith(QLatin1String("zh")) || lang.startsWith(QLatin1String("ja")) ||
           lang.startsWith(QLatin1String("ko"));
}

} // namespace

Choice::Choice(QWidget* parent, Args* args) : QDialog(parent), _args(args)
{
    setObjectName(QStringLiteral("Choice"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint |
                   Qt::WindowCloseButtonHint);
    setWindowIcon(app_icon());
    setAttribute(Qt::WA_AcceptTouchEvents);
    setModal(false);
    resize(300, 200);

    auto* layout = new QGridLayout(this);
    _choice_label = new QLabel(this);
    _choice_label->setObjectName(QStringLiteral("choice_label"));
    _choice_label->setWordWrap(true);
    _choice_label->setAlignment(Qt::AlignCenter);
    layout->addWidget(_choice_label, 0, 0);
    _choice_btn = new QPushButton(this);
    _choice_btn->setObjectName(QStringLiteral("choice_btn"));
    layout->addWidget(_choice_btn, 1, 0);
    connect(_choice_btn, &QPushButton::clicked, this, &Choice::apply_choice);

    _func_tr_();
    update_text();
}

void Choice::showup()
{
    update_text();
    show();
    raise();
}

void Choice::apply_choice()
{
    // closeEvent also comes here, so dismissing the window by its close button empties the list
    // just like the button does.
    _args->sys_choice_stat.clear();
    hide();
}

void Choice::closeEvent(QCloseEvent* event)
{
    apply_choice();
    event->accept();
}

QString Choice::choice_text(const QStringList& texts, const QString& comma, const QString& and_text,
                            const QString& ending, bool spaced)
{
    // An empty list gives an empty label, without the ending either.
    if (texts.isEmpty())
        return QString();
    const QString& last = texts.last();
    QString text;
    // Example without spacing: {"A","B","C"} gives "A, B" + " and " + "C" + ending. A single name
    // gives just that name and the ending.
    if (texts.size() > 1) {
        text = texts.mid(0, texts.size() - 1).join(comma);
        if (spaced && !text.isEmpty() && is_latin(text.back()))
            text += QLatin1Char(' ');
        text += and_text;
        if (spaced && !last.isEmpty() && is_latin(last.front()))
            text += QLatin1Char(' ');
    }
    text += last;
    // With spacing, a last name ending in a Latin character such as "Bob" becomes "Bob " before
    // the ending.
    if (spaced && !last.isEmpty() && is_latin(last.back()))
        text += QLatin1Char(' ');
    return text + ending;
}

void Choice::_func_tr_()
{
    _comma = QCoreApplication::translate("Info", ", ");
    _and = QCoreApplication::translate("Info", " and ");
    _ending = QCoreApplication::translate("Choice", " wanna set of colors.");
    _title = QCoreApplication::translate("Choice", "Choice");
    _button = QCoreApplication::translate("Choice", "It seems well");
}

void Choice::update_text()
{
    setWindowTitle(_title);
    _choice_btn->setText(_button);
    _choice_label->setText(
        choice_text(_args->sys_choice_stat, _comma, _and, _ending, cjk_language(*_args)));
}
