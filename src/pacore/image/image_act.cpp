#include "pacore/image/image_act.h"

#include "pacore/error.h"

ExtractedLocations extract_image(const RgbArray& image, long long samples, int type,
                                 const UniformSource& uniform)
{
    throw InvalidArgument("extraction is not built yet.");
}
