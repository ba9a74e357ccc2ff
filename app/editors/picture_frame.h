// The picture frame of the formula and complex dialogs: the illustration
// they hold, loaded from an image file or from the stored picture, shown
// 240 x 240, and cleared.
//
// PictureHolder is the frame without a screen; TPictureFrame shows it.
//
// How a hosting dialog uses the frame: load(stored picture or null) when it
// loads its record; after OK, picture() is the illustration to store (a
// copy is the entry's to make; null means none).
#pragma once

#include <QImage>
#include <QString>
#include <QWidget>
#include <optional>

#include "editors/records.h"

class QLabel;
class QPushButton;

namespace tessarin {

class PictureHolder {
  public:
    // A copy of `stored`; null holds none and shows a blank box.
    void load(const Picture *stored);
    // The file's image cut or extended at the right and bottom to 240 x 240
    // (the added area white), every pixel that is not white an ink bit.  On
    // failure the text to show, and the previous picture is kept.
    std::optional<QString> loadFile(const QString &path);
    void clear();

    // Null when there is none.
    const Picture *picture() const { return picture_.get(); }
    // The picture as shown; null when there is none.
    const QImage &image() const { return image_; }
    bool clearEnabled() const { return picture_ != nullptr; }

    // "Картинки (BMP)|*.bmp" and then every image format that can be read.
    static QString fileFilter();

  private:
    Owned<Picture> picture_;
    QImage image_;
};

class TPictureFrame : public QWidget {
    Q_OBJECT
  public:
    explicit TPictureFrame(QWidget *parent = nullptr);

    void load(const Picture *stored);
    const Picture *picture() const { return holder_.picture(); }

    void LoadPictureButtonClick();
    void ClearPictureButtonClick();

  private:
    // The controls; each carries its name as its object name too.
    QLabel *PictureLabel;
    QLabel *Image;
    QPushButton *LoadPictureButton, *ClearPictureButton;

    void showPicture();

    PictureHolder holder_;
};

}  // namespace tessarin
