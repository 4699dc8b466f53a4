#pragma once

#include <array>
#include <utility>

#include <QStringList>
#include <QWidget>

class Args;
class QButtonGroup;
class QGroupBox;
class QRadioButton;

// The Channel dock: which derived image the image view shows, a category (normal image or one of
// the edge maps, in RGB or HSV) and a channel of it. The choice lives in the shared state
// (sys_category, sys_channel); the dock remembers the pair before the last click so that a
// refused choice can be undone.
class Channel : public QWidget
{
    Q_OBJECT

public:
    Channel(Args* args, QWidget* parent = nullptr);

    QSize sizeHint() const override { return {210, 90}; }

    // Checks the buttons of the shared state's category and channel and relabels the channels.
    void reset();
    // Puts the pair remembered before the last click back into the shared state, then resets.
    void recover();

    void _func_tr_();
    void update_text();

signals:
    void ps_channel_changed(bool value);

private:
    void _category_clicked(int idx);
    void _channel_clicked(int idx);

    Args* _args;
    std::pair<int, int> _last_pair{0, 0};
    QGroupBox* _gbox_category = nullptr;
    QGroupBox* _gbox_channel = nullptr;
    std::array<QRadioButton*, 8> _category_buttons{};
    std::array<QRadioButton*, 7> _channel_buttons{};
    QButtonGroup* _category_group = nullptr;
    QButtonGroup* _channel_group = nullptr;

    QString _tr_category_title;
    QString _tr_channel_title;
    QStringList _tr_categories;
    QStringList _tr_rgb_channels;
    QStringList _tr_hsv_channels;
};
