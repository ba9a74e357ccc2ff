#include "editors/picture_frame.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <algorithm>

#include "platform/platform.h"
#include "platform/raster.h"

namespace tessarin {

namespace {

constexpr int kSide = 240;

// The file's image, or the reason it has none.  Only the top left 240 x 240
// is kept, so a reader that can decode part of an image is asked for that
// part alone.  Qt refuses to decode images beyond its allocation limit, so
// a huge file is refused rather than exhausting memory.
std::optional<QImage> readCorner(const QString &path, QString *why) {
    QImageReader reader(path);
    reader.setAutoTransform(false);
    const QSize size = reader.size();
    if (size.isValid() && reader.supportsOption(QImageIOHandler::ClipRect))
        reader.setClipRect(QRect(0, 0, std::min(size.width(), kSide), std::min(size.height(), kSide)));
    QImage image = reader.read();
    if (image.isNull()) {
        const qint64 limit = qint64(QImageReader::allocationLimit()) * 1024 * 1024;
        const bool huge = limit > 0 && size.isValid() && qint64(size.width()) * size.height() * 4 > limit;
        *why = huge ? QStringLiteral("Картинка слишком велика")
                    : QStringLiteral("Файл повреждён или не является картинкой");
        return std::nullopt;
    }
    return image;
}

// The image on a white 240 x 240 canvas at its top left: cut where it is
// larger, white where it is smaller, transparent pixels white too.
QImage onCanvas(const QImage &image) {
    QImage canvas(kSide, kSide, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    painter.drawImage(QPoint(0, 0), image, QRect(0, 0, kSide, kSide));
    return canvas;
}

}  // namespace

// ---- PictureHolder ----

void PictureHolder::load(const Picture *stored) {
    if (!stored) {
        clear();
        return;
    }
    picture_ = copyOf(*stored);
    image_ = pictureImage(picture_->Bits);
}

std::optional<QString> PictureHolder::loadFile(const QString &path) {
    QString why;
    const std::optional<QImage> image = readCorner(path, &why);
    if (!image)
        return QStringLiteral("Не удалось загрузить картинку из файла \"%1\"\r\n%2")
            .arg(QDir::toNativeSeparators(path), why);
    QImage canvas = onCanvas(*image);
    Owned<Picture> picture = newRecord<Picture>();
    uint8_t *bits = picture->Bits;
    ImageSurface surface(canvas);
    BmpDCToArr(surface.context(), &bits);
    picture_ = std::move(picture);
    image_ = std::move(canvas);
    return std::nullopt;
}

void PictureHolder::clear() {
    picture_.reset();
    image_ = QImage();
}

QString PictureHolder::fileFilter() {
    QStringList patterns;
    for (const QByteArray &format : QImageReader::supportedImageFormats())
        patterns << QStringLiteral("*.") + QString::fromLatin1(format);
    return QStringLiteral("Картинки (BMP)|*.bmp|Все картинки|") + patterns.join(u';');
}

// ---- TPictureFrame ----

TPictureFrame::TPictureFrame(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("PictureFrame"));
    PictureLabel = new QLabel(QStringLiteral("Иллюстрация"));
    PictureLabel->setObjectName(QStringLiteral("PictureLabel"));
    Image = new QLabel;
    Image->setObjectName(QStringLiteral("Image"));
    Image->setFixedSize(kSide + 2, kSide + 2);
    Image->setFrameShape(QFrame::Box);
    Image->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    LoadPictureButton = new QPushButton(QStringLiteral("Загрузить"));
    LoadPictureButton->setObjectName(QStringLiteral("LoadPictureButton"));
    ClearPictureButton = new QPushButton(QStringLiteral("Очистить"));
    ClearPictureButton->setObjectName(QStringLiteral("ClearPictureButton"));
    connect(LoadPictureButton, &QPushButton::clicked, this, [this] { LoadPictureButtonClick(); });
    connect(ClearPictureButton, &QPushButton::clicked, this, [this] { ClearPictureButtonClick(); });

    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(PictureLabel, 0, 0, 1, 2);
    layout->addWidget(Image, 1, 0, 1, 2);
    layout->addWidget(LoadPictureButton, 2, 0);
    layout->addWidget(ClearPictureButton, 2, 1);
    showPicture();
}

void TPictureFrame::load(const Picture *stored) {
    holder_.load(stored);
    showPicture();
}

void TPictureFrame::LoadPictureButtonClick() {
    // The file dialog may move the working directory; the program's stays.
    const QString directory = QDir::currentPath();
    const QString path = platform().openFileName(QStringLiteral("Загрузить картинку"),
                                                 PictureHolder::fileFilter(), directory, 0);
    QDir::setCurrent(directory);
    if (path.isEmpty()) return;
    if (const std::optional<QString> failure = holder_.loadFile(path)) {
        platform().message(MessageKind::Error, *failure);
        return;
    }
    showPicture();
}

void TPictureFrame::ClearPictureButtonClick() {
    holder_.clear();
    showPicture();
}

void TPictureFrame::showPicture() {
    if (holder_.image().isNull()) {
        QPixmap blank(kSide, kSide);
        blank.fill(Qt::white);
        Image->setPixmap(blank);
    } else {
        Image->setPixmap(QPixmap::fromImage(holder_.image()));
    }
    ClearPictureButton->setEnabled(holder_.clearEnabled());
}

}  // namespace tessarin
