// The pictures of the wait windows, also the header's logo when none is named.
#pragma once

#include <QImage>

// The 170 x 165 picture of the wait window and the 32 x 29 "PATIENCE2" bitmap.
QImage ImagePatienter();
const QImage& ImagePatience2();
