// Prints a GIF's first picture as giflib reads it: size, the palette in use (the picture's own, else
// the global one), then the palette indexes row by row. Two GIFs with the same output hold the
// same palette and indexes.
//   gif-indexes FILE
#include <gif_lib.h>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: gif-indexes FILE\n");
        return 2;
    }
    int error = 0;
    GifFileType* gif = DGifOpenFileName(argv[1], &error);
    if (!gif || DGifSlurp(gif) != GIF_OK || gif->ImageCount < 1) {
        std::fprintf(stderr, "gif-indexes: cannot read %s\n", argv[1]);
        return 1;
    }
    const SavedImage& image = gif->SavedImages[0];
    const ColorMapObject* map = image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
    std::printf("%d x %d\n", image.ImageDesc.Width, image.ImageDesc.Height);
    for (int i = 0; map && i < map->ColorCount; ++i)
        std::printf("%d: %d,%d,%d\n", i, map->Colors[i].Red, map->Colors[i].Green, map->Colors[i].Blue);
    const int rows = image.ImageDesc.Height, columns = image.ImageDesc.Width;
    // DGifSlurp puts the rows of an interlaced picture in their places.
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < columns; ++x) std::printf("%02x", image.RasterBits[y * columns + x]);
        std::printf("\n");
    }
    DGifCloseFile(gif, &error);
    return 0;
}
