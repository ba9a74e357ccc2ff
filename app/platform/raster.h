// A Qt image seen by the picture codec as its drawing surface.
#pragma once

#include <QImage>

#include "draw.h"

namespace tessarin {

class ImageSurface {
  public:
    // `image` must outlive the surface; pixels outside it read as invalid and
    // are not written.
    explicit ImageSurface(QImage &image);
    ImageSurface(const ImageSurface &) = delete;
    ImageSurface &operator=(const ImageSurface &) = delete;

    DrawContext context() { return &surface_; }

  private:
    QImage &image_;
    RasterSurface surface_;
};

// The stored picture drawn into a new 240 x 240 image.
QImage pictureImage(const uint8_t *bits);

}  // namespace tessarin
