#pragma once

#include <QComboBox>
#include <QImage>
#include <QStyledItemDelegate>

// Owner drawing of the picture lists (wave function, modulation function, channel mode): each
// item shows its picture and then its text. Pure red pixels of a picture take the colour of the
// item's background, so a picture sits on the normal as well as on the selection background.
struct PictureListMetrics {
    int itemHeight = 18;
    int pictureTop = 1; // picture's offset below the item's top edge
    int textTop = 2;    // text's offset below the item's top edge
};

// The item's picture is held under this role as a QImage.
inline constexpr int PictureRole = Qt::UserRole + 1;

// Offset of the text from the item's left edge when an item has no picture.
inline constexpr int TextOffsetWithoutPicture = 24;

// The picture with every pure red pixel replaced by background.
QImage pictureOnBackground(const QImage& picture, const QColor& background);

// Draws one item into rect: fill with background, picture at (left + 2, top + pictureTop), text
// at picture width + 8 (or TextOffsetWithoutPicture) from the left edge.
void drawPictureItem(QPainter& painter, const QRect& rect, const QImage& picture,
                     const QString& text, const QColor& background, const QColor& textColour,
                     const PictureListMetrics& metrics);

class PictureListDelegate : public QStyledItemDelegate {
public:
    PictureListDelegate(const PictureListMetrics& metrics, QObject* parent);
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    PictureListMetrics metrics_;
};

// A drop-down list whose items and closed face are drawn by drawPictureItem.
class PictureComboBox : public QComboBox {
public:
    explicit PictureComboBox(const PictureListMetrics& metrics, QWidget* parent = nullptr);
    void addPictureItem(const QString& text, const QImage& picture);
    const PictureListMetrics& metrics() const { return metrics_; }

    // The pop-up keeps the list's own width: items padded with blanks must not widen it, or
    // it would show what the padding is there to hide.
    void showPopup() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PictureListMetrics metrics_;
};
