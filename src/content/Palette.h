/*
 * Holds the shared colours as compile-time constants, each a red, green, blue and alpha value from
 * 0 to 1. Being inline, a constant is one object across the program however many sources include
 * it. The screen builders pass them as fills and text colours, and ModelKit sets such colours on
 * renderers, where they multiply into the material. Changing a value therefore recolours each
 * place that names it, on screens and models alike.
 */
#pragma once
// The game's colours: a clear, warm palette shared by the scenes, the models and the start-up screens.

#include <glm/vec4.hpp>

namespace mm::content::palette {

// --- walls, floors, wood ---
inline constexpr glm::vec4 Cream{0.97f, 0.93f, 0.85f, 1.0f};
inline constexpr glm::vec4 Butter{0.99f, 0.88f, 0.62f, 1.0f};
inline constexpr glm::vec4 Peach{0.96f, 0.76f, 0.60f, 1.0f};
// Also the colour of an unfilled star on the rating card, so it has to stay clearly apart from the
// white-tinted filled star drawn over it.
inline constexpr glm::vec4 Sand{0.86f, 0.78f, 0.66f, 1.0f};
inline constexpr glm::vec4 Wood{0.72f, 0.50f, 0.32f, 1.0f};
inline constexpr glm::vec4 DarkWood{0.46f, 0.31f, 0.21f, 1.0f};

// --- accents ---
inline constexpr glm::vec4 TomatoRed{0.87f, 0.29f, 0.24f, 1.0f};
// Marks the claim button on the sidebar card, which shares its spot with a Teal button; the two
// need to stay easy to tell apart.
inline constexpr glm::vec4 Orange{0.98f, 0.57f, 0.18f, 1.0f};
inline constexpr glm::vec4 Mustard{0.95f, 0.73f, 0.22f, 1.0f};
inline constexpr glm::vec4 Mint{0.55f, 0.80f, 0.66f, 1.0f};
// The usual fill for a main button, with Paper as its label colour, and the disc behind several
// icons. Lightening it weakens the contrast of both.
inline constexpr glm::vec4 Teal{0.18f, 0.52f, 0.55f, 1.0f};
// A darker relative of Teal, used for card titles, where large text needs to stand out against
// Paper.
inline constexpr glm::vec4 DeepTeal{0.10f, 0.34f, 0.38f, 1.0f};
inline constexpr glm::vec4 Sky{0.55f, 0.74f, 0.90f, 1.0f};
inline constexpr glm::vec4 Denim{0.30f, 0.41f, 0.62f, 1.0f};
inline constexpr glm::vec4 Plum{0.56f, 0.31f, 0.46f, 1.0f};
inline constexpr glm::vec4 Olive{0.44f, 0.57f, 0.29f, 1.0f};
// Used as a text colour for the "already collected" line, so it has to stay readable on Paper.
inline constexpr glm::vec4 Leaf{0.36f, 0.60f, 0.30f, 1.0f};
inline constexpr glm::vec4 Terracotta{0.77f, 0.43f, 0.31f, 1.0f};
inline constexpr glm::vec4 Brick{0.66f, 0.33f, 0.26f, 1.0f};

// --- street ---
inline constexpr glm::vec4 Asphalt{0.30f, 0.30f, 0.32f, 1.0f};
inline constexpr glm::vec4 Paving{0.80f, 0.77f, 0.72f, 1.0f};
// Darker than Paving and lighter than Asphalt, so an edge between those two surfaces stays
// visible.
inline constexpr glm::vec4 Kerb{0.64f, 0.62f, 0.60f, 1.0f};
inline constexpr glm::vec4 RoadPaint{0.97f, 0.95f, 0.88f, 1.0f};
inline constexpr glm::vec4 Grass{0.49f, 0.68f, 0.36f, 1.0f};
inline constexpr glm::vec4 Metal{0.36f, 0.38f, 0.40f, 1.0f};

// --- screen backdrops ---
// Behind the entry and loading screens.
inline constexpr glm::vec4 StartBackdrop{0.99f, 0.94f, 0.84f, 1.0f};
// The shade behind a card that holds the game until it is closed (settlement, level-up).
inline constexpr glm::vec4 ModalShade{0.12f, 0.09f, 0.07f, 0.62f};

// --- glass and light ---
inline constexpr glm::vec4 Glass{0.72f, 0.86f, 0.92f, 0.14f};
// Opaque, unlike Glass with its alpha of 0.14: nothing shows through it, so it needs no
// transparent material.
inline constexpr glm::vec4 WindowPane{0.62f, 0.76f, 0.86f, 1.0f};
inline constexpr glm::vec4 LampGlow{1.0f, 0.92f, 0.74f, 1.0f};

// --- people ---
inline constexpr glm::vec4 SkinLight{0.98f, 0.82f, 0.68f, 1.0f};
inline constexpr glm::vec4 SkinMedium{0.86f, 0.64f, 0.47f, 1.0f};
inline constexpr glm::vec4 SkinDark{0.55f, 0.37f, 0.26f, 1.0f};
inline constexpr glm::vec4 HairBlack{0.16f, 0.13f, 0.12f, 1.0f};
inline constexpr glm::vec4 HairBlond{0.91f, 0.76f, 0.45f, 1.0f};
// Close to Cardboard, by 0.04 or less in each channel, yet a separate constant: changing one
// leaves the other as it is.
inline constexpr glm::vec4 Kraft{0.80f, 0.64f, 0.44f, 1.0f};

// --- text and screens ---
inline constexpr glm::vec4 Ink{0.22f, 0.17f, 0.14f, 1.0f};
// Serves as body text on Paper and also as the fill of the "next time" and cancel buttons, whose
// labels are Paper. A change has to keep both readable.
inline constexpr glm::vec4 SoftInk{0.46f, 0.37f, 0.31f, 1.0f};
// A slightly warm white for cards and button labels. Use White instead where a tint must not shift
// the colours beneath it.
inline constexpr glm::vec4 Paper{1.0f, 0.98f, 0.94f, 1.0f};
// The neutral tint: multiplying by 1 leaves a picture's own colours unchanged, which is why icons
// are drawn with it.
inline constexpr glm::vec4 White{1.0f, 1.0f, 1.0f, 1.0f};

// --- goods: the colours that tell products apart on a shelf and in an icon ---
inline constexpr glm::vec4 AppleRed{0.80f, 0.16f, 0.14f, 1.0f};
inline constexpr glm::vec4 BananaYellow{0.98f, 0.86f, 0.30f, 1.0f};
inline constexpr glm::vec4 CarrotOrange{0.96f, 0.50f, 0.12f, 1.0f};
// Differs from Cardboard by just 0.02 in green, so a potato against a box of that colour has to be
// told apart by shape or shading.
inline constexpr glm::vec4 PotatoSkin{0.78f, 0.62f, 0.40f, 1.0f};
inline constexpr glm::vec4 OnionSkin{0.80f, 0.55f, 0.30f, 1.0f};
inline constexpr glm::vec4 CabbageGreen{0.62f, 0.80f, 0.46f, 1.0f};
inline constexpr glm::vec4 MelonGreen{0.20f, 0.46f, 0.22f, 1.0f};
inline constexpr glm::vec4 GrapePurple{0.42f, 0.20f, 0.44f, 1.0f};
inline constexpr glm::vec4 MangoGold{0.99f, 0.70f, 0.20f, 1.0f};
// Near MangoGold: the red is equal and the green is 0.80 against 0.70, so darkening it would bring
// the two goods together.
inline constexpr glm::vec4 Cheese{0.99f, 0.80f, 0.32f, 1.0f};
inline constexpr glm::vec4 RawMeat{0.80f, 0.26f, 0.28f, 1.0f};
inline constexpr glm::vec4 Ham{0.96f, 0.62f, 0.64f, 1.0f};
inline constexpr glm::vec4 Salmon{0.98f, 0.56f, 0.42f, 1.0f};
inline constexpr glm::vec4 Prawn{0.98f, 0.48f, 0.34f, 1.0f};
inline constexpr glm::vec4 Chocolate{0.36f, 0.20f, 0.12f, 1.0f};
inline constexpr glm::vec4 Biscuit{0.88f, 0.66f, 0.38f, 1.0f};
inline constexpr glm::vec4 Frost{0.82f, 0.92f, 0.98f, 1.0f};
inline constexpr glm::vec4 IceBlue{0.38f, 0.66f, 0.90f, 1.0f};
inline constexpr glm::vec4 BottleGreen{0.16f, 0.38f, 0.22f, 1.0f};
// The lowest green of the goods colours, 0.08, sets this deep red apart from AppleRed, whose red
// channel is 0.80 against 0.46 here.
inline constexpr glm::vec4 Wine{0.46f, 0.08f, 0.16f, 1.0f};
inline constexpr glm::vec4 Whisky{0.80f, 0.46f, 0.14f, 1.0f};
inline constexpr glm::vec4 OliveOil{0.72f, 0.70f, 0.18f, 1.0f};
inline constexpr glm::vec4 Cardboard{0.78f, 0.60f, 0.40f, 1.0f};
inline constexpr glm::vec4 Tape{0.86f, 0.74f, 0.52f, 1.0f};

}  // namespace mm::content::palette
