// The pictures of the wait windows, also the header's logo when none is named.
#pragma once

#include <QImage>

// The 170 x 165 picture of the wait window, drawn once, and the 32 x 29 "PATIENCE2" bitmap.
QImage ImagePatienter();
// The wait window's picture drawn anew on the calling thread.
QImage DessinerImagePatienter();
// Starts drawing ImagePatienter's picture on a thread of its own, which waits for the fills Qt
// shares among its pool's threads (their start included); ImagePatienter then waits for it.
void PreparerImagePatienter();
const QImage& ImagePatience2();
