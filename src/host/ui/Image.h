#pragma once
// A coloured rectangle, optionally textured with a sprite and partly filled (horizontal, vertical or
// radial 360). Sprites are named by their asset key; the renderer resolves the name to a texture.

#include <string>

#include "host/ui/Graphic.h"

namespace mm::ui {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
// Fill origins: Horizontal Left = 0, Right = 1; Vertical Bottom = 0, Top = 1;
// Radial360 Bottom = 0, Right = 1, Top = 2, Left = 3.
enum class FillOrigin {
    Left = 0,
    Right = 1,
    Bottom = 0,
    Top = 1,
    RadialBottom = 0,
    RadialRight = 1,
    RadialTop = 2,
    RadialLeft = 3
};

class Image final : public Graphic {
public:
    Image() : Graphic(GraphicKind::Image) {}

    // --- sprite ---
    // Asset key of the sprite; empty draws a plain coloured rectangle.
    const std::string& sprite() const { return sprite_; }
    void SetSprite(std::string key);
    // Keeps the sprite's aspect ratio inside the rectangle.
    bool preserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool on) { preserveAspect_ = on; }
    // Rounded corners, radius in canvas units (0: square).
    float cornerRadius() const { return cornerRadius_; }
    void SetCornerRadius(float r) { cornerRadius_ = r < 0.0f ? 0.0f : r; }

    // --- fill ---
    ImageType type() const { return type_; }
    void SetType(ImageType t) { type_ = t; }
    FillMethod fillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod m) { fillMethod_ = m; }
    // See FillOrigin for the meaning per method.
    int fillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int origin) { fillOrigin_ = origin; }
    // 0..1; used when type() is Filled.
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);
    // Radial fills: clockwise from the origin.
    bool fillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool cw) { fillClockwise_ = cw; }

private:
    std::string sprite_;
    bool preserveAspect_ = false;
    float cornerRadius_ = 0.0f;
    ImageType type_ = ImageType::Simple;
    FillMethod fillMethod_ = FillMethod::Radial360;
    int fillOrigin_ = 0;
    float fillAmount_ = 1.0f;
    bool fillClockwise_ = true;
};

}  // namespace mm::ui
