#include "platform/raster.h"

#include <array>

namespace tessarin {

namespace {

constexpr int kPictureSide = 240;
constexpr size_t kPictureBytes = 7200;

uint32_t getPixel(void *context, int x, int y) {
    const QImage &image = *static_cast<QImage *>(context);
    if (!image.valid(x, y)) return RASTER_INVALID_COLOUR;
    return image.pixel(x, y) & 0xFFFFFFu;
}

void setPixel(void *context, int x, int y, uint32_t colour) {
    QImage &image = *static_cast<QImage *>(context);
    if (image.valid(x, y)) image.setPixel(x, y, 0xFF000000u | colour);
}

}  // namespace

ImageSurface::ImageSurface(QImage &image) : image_(image), surface_{&image_, getPixel, setPixel} {}

QImage pictureImage(const uint8_t *bits) {
    QImage image(kPictureSide, kPictureSide, QImage::Format_RGB32);
    image.fill(Qt::white);
    // The codec reads the array through a non-const pointer; it never writes it.
    std::array<uint8_t, kPictureBytes> copy;
    std::copy(bits, bits + kPictureBytes, copy.begin());
    ImageSurface surface(image);
    ArrToBmpDC(copy.data(), surface.context());
    return image;
}

}  // namespace tessarin
