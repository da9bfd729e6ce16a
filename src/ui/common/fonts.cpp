// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/fonts.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QStringList>

#include <algorithm>

namespace tallimar::ui {

void installFontSubstitutes()
{
    // Liberation Sans has the metrics of the font the layout was drawn for;
    // the wider DejaVu Sans is only the last resort.
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
        QStringList() << QStringLiteral("Liberation Sans") << QStringLiteral("DejaVu Sans"));
    QFont::insertSubstitutions(QStringLiteral("MS Serif"),
        QStringList() << QStringLiteral("Liberation Serif") << QStringLiteral("DejaVu Serif"));
    QFont::insertSubstitutions(QStringLiteral("Courier New"),
        QStringList() << QStringLiteral("Liberation Mono") << QStringLiteral("DejaVu Sans Mono"));
}

QRect labelTextRoom(const QLabel *label)
{
    QRect room = label->rect();
    const QWidget *parent = label->parentWidget();
    if (!parent || !label->isVisibleTo(parent))
        return room;
    const QRect own = label->geometry();
    // Children are kept in stacking order: only the later ones lie over the label.
    bool above = false;
    for (const QObject *child : parent->children()) {
        if (child == label) {
            above = true;
            continue;
        }
        const auto *sibling = qobject_cast<const QWidget *>(child);
        if (!above || !sibling || sibling->isWindow() || !sibling->isVisibleTo(parent))
            continue;
        const QRect over = sibling->geometry();
        if (over.intersects(own) && over.top() > own.top())
            room.setBottom(std::min(room.bottom(), over.top() - own.top() - 1));
    }
    return room;
}

QRect labelTextRect(const QLabel *label, const QFontMetrics &metrics)
{
    // As the label draws its text: inside the frame and margin, with half an
    // "x" of indent on the aligned sides of a framed label.
    const int margin = label->margin();
    QRect r = label->contentsRect().adjusted(margin, margin, -margin, -margin);
    int indent = label->indent();
    if (indent < 0 && label->frameWidth() > 0)
        indent = metrics.horizontalAdvance(QLatin1Char('x')) / 2 - margin;
    if (indent > 0) {
        const Qt::Alignment align = label->alignment();
        if (align & Qt::AlignLeft)
            r.setLeft(r.left() + indent);
        if (align & Qt::AlignRight)
            r.setRight(r.right() - indent);
        if (align & Qt::AlignTop)
            r.setTop(r.top() + indent);
        if (align & Qt::AlignBottom)
            r.setBottom(r.bottom() - indent);
    }
    return r;
}

namespace {
// Whether the label's text, drawn in font, stays inside room.
bool textFitsIn(const QLabel *label, const QRect &room, const QFont &font)
{
    const QFontMetrics metrics(font);
    const QRect r = labelTextRect(label, metrics);
    const int flags = int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
    // Text that does not fit runs out of this rectangle.
    const QRect used = metrics.boundingRect(r, flags, label->text());
    // The frame's last line stays clear of the text, and so does a box over
    // the label's lower part.
    const int frame = label->frameWidth();
    return used.left() >= r.left() && used.right() <= r.right() && used.top() >= r.top()
        && used.bottom() < std::min(room.bottom(), label->height() - 1 - frame);
}
} // namespace

bool labelTextFits(const QLabel *label, const QRect &room)
{
    return textFitsIn(label, room, label->font());
}

QFont fitLabelFont(QLabel *label, QFont font)
{
    if (!label->text().isEmpty()) {
        const QRect room = labelTextRoom(label);
        const int smallest = 6;
        int size = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
        font.setPixelSize(size);
        while (size > smallest && !textFitsIn(label, room, font))
            font.setPixelSize(--size);
        // The label takes only the font it keeps: each font it took on the
        // way would ask its screen to fit the labels again, without end.
        label->setFont(font);
        return font;
    }
    label->setFont(font);
    return font;
}

void fitFormLabels(QWidget *form)
{
    for (QLabel *label : form->findChildren<QLabel *>()) {
        if (label->text().isEmpty() || !label->isVisibleTo(form))
            continue;
        if (!labelTextFits(label, labelTextRoom(label)))
            fitLabelFont(label, label->font());
    }
}

namespace {
class LabelFitter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched == parent())
            fitFormLabels(static_cast<QWidget *>(watched));
        return QObject::eventFilter(watched, event);
    }
};
} // namespace

void fitLabelsWhenShown(QWidget *form)
{
    form->installEventFilter(new LabelFitter(form));
}

} // namespace tallimar::ui
