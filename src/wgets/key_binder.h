#pragma once

#include <functional>
#include <vector>

#include <QMap>
#include <QString>
#include <QStringList>

class QShortcut;
class QWidget;

// The keyboard shortcuts of one widget (the main window or a view), one shortcut object per key
// name, made again from the keymap on every change. A key that stays keeps its object; a key that
// left the widget's entries is deleted at once, so it never triggers an entry that no longer holds
// it and never exists twice when it moves between the main window and a view.
class KeyBinder
{
public:
    struct Entry
    {
        QStringList keys;
        std::function<void()> action;
    };

    explicit KeyBinder(QWidget* parent);
    ~KeyBinder();
    KeyBinder(const KeyBinder&) = delete;
    KeyBinder& operator=(const KeyBinder&) = delete;

    void bind(const std::vector<Entry>& entries);
    // The shortcut object of a key name, or null.
    QShortcut* shortcut(const QString& key) const { return _shortcuts.value(key, nullptr); }
    QStringList keys() const { return _shortcuts.keys(); }

private:
    QWidget* _parent;
    QMap<QString, QShortcut*> _shortcuts;
};
