/*
 * Stands in for a device when only measurements count: the object gives itself to QPainter as its
 * own engine, and its sizes follow from two resolutions and a fixed square of 16384 pixels.
 */
#include "SupportSansImage.h"

#include <limits>

TSupportSansImage::TSupportSansImage(const QPaintDevice* Modele)
    : TSupportSansImage(Modele->logicalDpiX(), Modele->logicalDpiY()) {}

TSupportSansImage::TSupportSansImage(int DpiX, int DpiY)
    : QPaintEngine(QPaintEngine::AllFeatures), FDpiX(DpiX), FDpiY(DpiY) {}

QPaintEngine* TSupportSansImage::paintEngine() const { return const_cast<TSupportSansImage*>(this); }

int TSupportSansImage::metric(PaintDeviceMetric M) const {
  constexpr int Cote = 1 << 14;
  switch (M) {
    case PdmWidth:
    case PdmHeight: return Cote;
    // At 96 dots per inch, 16384 * 254 / 960 gives 4334 mm; both resolutions must be non-zero.
    case PdmWidthMM: return Cote * 254 / (10 * FDpiX);
    case PdmHeightMM: return Cote * 254 / (10 * FDpiY);
    case PdmDpiX:
    case PdmPhysicalDpiX: return FDpiX;
    case PdmDpiY:
    case PdmPhysicalDpiY: return FDpiY;
    case PdmDepth: return 32;
    case PdmNumColors: return std::numeric_limits<int>::max();
    case PdmDevicePixelRatio: return 1;
    case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
    default: return QPaintDevice::metric(M);
  }
}
