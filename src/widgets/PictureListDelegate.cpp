/*
 * Draws picture items for both the open list and the closed combo face through the one function
 * drawPictureItem, so both look alike. The delegate takes background and text colours from the
 * item's state and palette and fixes every row to itemHeight. The combo box keeps each picture
 * under PictureRole. When it paints, the style draws the frame and arrow with text and icon
 * cleared, and the box then draws the current item into the edit field itself. pictureOnBackground
 * recolours a copy on each draw, so the stored picture keeps its red pixels.
 */
#include "widgets/PictureListDelegate.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QStyleOptionComboBox>
#include <QStylePainter>

QImage pictureOnBackground(const QImage& picture, const QColor& background) {
    // In RGB32 every pixel is one QRgb, so each scan line can be walked as a QRgb array.
    QImage result = picture.convertToFormat(QImage::Format_RGB32);
    const QRgb red = qRgb(255, 0, 0);
    const QRgb fill = background.rgb();
    for (int y = 0; y < result.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x) {
            // The alpha byte is masked off, so only pixels exactly 255,0,0 are replaced; 254,0,0
            // stays as it is.
            if ((line[x] & 0x00FFFFFF) == (red & 0x00FFFFFF)) {
                line[x] = fill;
            }
        }
    }
    return result;
}

void drawPictureItem(QPainter& painter, const QRect& rect, const QImage& picture,
                     const QString& text, const QColor& background, const QColor& textColour,
                     const PictureListMetrics& metrics) {
    painter.fillRect(rect, background);
    int textOffset = TextOffsetWithoutPicture;
    if (!picture.isNull()) {
        painter.drawImage(QPoint(rect.left() + 2, rect.top() + metrics.pictureTop),
                          pictureOnBackground(picture, background));
        // Example: a 16-pixel-wide picture puts the text 24 pixels from the left, the same offset
        // as an item without a picture.
        textOffset = picture.width() + 8;
    }
    painter.setPen(textColour);
    // The text rectangle runs to the item's right and bottom edges; longer text is clipped at the
    // edge, not shortened with an ellipsis.
    const QRect textRect(rect.left() + textOffset, rect.top() + metrics.textTop,
                         rect.width() - textOffset, rect.height() - metrics.textTop);
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
}

PictureListDelegate::PictureListDelegate(const PictureListMetrics& metrics, QObject* parent)
    : QStyledItemDelegate(parent), metrics_(metrics) {}

void PictureListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    // Selected items use Highlight and HighlightedText, others Base and Text, taken from the
    // Disabled group when the item is disabled.
    const bool selected = option.state & QStyle::State_Selected;
    const auto group =
        (option.state & QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
    const QColor background =
        option.palette.color(group, selected ? QPalette::Highlight : QPalette::Base);
    const QColor textColour =
        option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text);
    // save and restore keep the pen set by drawPictureItem from carrying over into the view's
    // later painting.
    painter->save();
    drawPictureItem(*painter, option.rect, index.data(PictureRole).value<QImage>(),
                    index.data(Qt::DisplayRole).toString(), background, textColour, metrics_);
    painter->restore();
}

QSize PictureListDelegate::sizeHint(const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // The height is fixed to itemHeight whatever the font; only the width still comes from the
    // base class.
    size.setHeight(metrics_.itemHeight);
    return size;
}

PictureComboBox::PictureComboBox(const PictureListMetrics& metrics, QWidget* parent)
    : QComboBox(parent), metrics_(metrics) {
    setItemDelegate(new PictureListDelegate(metrics, this));
}

void PictureComboBox::addPictureItem(const QString& text, const QImage& picture) {
    addItem(text);
    // addItem appends, so the new item is the last one and count() - 1 is its index.
    setItemData(count() - 1, picture, PictureRole);
}

void PictureComboBox::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // Text and icon are cleared so the style draws only the frame, field and arrow; the item
    // itself is painted afterwards.
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    // The item is placed in this field and centred vertically: with a 22-pixel field and
    // itemHeight 18 it starts (22 - 18) / 2 = 2 pixels below the field's top.
    const QRect field =
        style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    const int index = currentIndex();
    // With no current item (index -1, as in an empty list) the face shows only the bare control.
    if (index < 0) {
        return;
    }
    // The face shows the selected item as the list does, on the field's own background; the
    // item is centred vertically in the field.
    const QRect item(field.left(), field.top() + (field.height() - metrics_.itemHeight) / 2,
                     field.width(), metrics_.itemHeight);
    const auto group = isEnabled() ? QPalette::Normal : QPalette::Disabled;
    drawPictureItem(painter, item, itemData(index, PictureRole).value<QImage>(), itemText(index),
                    palette().color(group, QPalette::Base), palette().color(group, QPalette::Text),
                    metrics_);
}

void PictureComboBox::showPopup() {
    QComboBox::showPopup();
    QWidget* popup = view()->window();
    // A pop-up that shares the combo's own window is left alone. One wider than the combo is cut
    // to the combo's width and moved to its left screen edge, keeping its own vertical position
    // and height.
    if (popup != window() && popup->width() > width()) {
        popup->setGeometry(mapToGlobal(QPoint(0, 0)).x(), popup->y(), width(), popup->height());
    }
}
