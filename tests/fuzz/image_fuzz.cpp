// image_fuzz.cpp -- art files through the engine's image loading. The first byte picks the
// kind (even: SVG, odd: PNG) and the next two the asked size; the rest is the file.
#include <SDL.h>

#include <string>

#include "engine/render/image.h"
#include "engine/render/raster_size.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    // SDL keeps its error text in a buffer made on the first error, once per thread.
    SDL_SetError("warm-up");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3)
        return 0;
    const bool svg = data[0] % 2 == 0;
    const int width = data[1] * 4;
    const int height = data[2] * 4;
    std::string_view file = fuzz::Text(data + 3, size - 3);
    const std::filesystem::path path = fuzz::ScratchFolder() / (svg ? "art.svg" : "art.png");
    fuzz::WriteFile(path, file);
    engine::ImagePtr image = engine::Image::Load(path, width, height);
    if (image &&
        (image->Width() > engine::kMaxImageSide + 1 || image->Height() > engine::kMaxImageSide + 1))
        fuzz::Fail("an image larger than the cap was loaded");
    return 0;
}
