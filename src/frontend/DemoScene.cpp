/*
 * Builds render scenes and UI screens to look at. The scene half appends meshes, lights and texts
 * to one RenderScene through small helpers: the corridor is laid out cell by cell, while the
 * dungeon first carves a maze from the seed and then turns the walls left standing into geometry.
 * The UI half appends panels, images and labels to one UiDrawList in 1920 x 1080 canvas units. No
 * state is kept between calls, so the same arguments give the same result.
 */
#include "frontend/DemoScene.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "platform/Transform.h"

namespace castelli {
namespace {

using glm::vec3;

constexpr float kCell = 5.0f;
// Cells are spaced by this, and floor tiles and walls are this long too, so neighbours meet
// without a gap.
constexpr float kPitch = 5.2f;  // cell plus the gap between cells
constexpr float kWallHeight = 3.2f;

const Colour kWhite{1.0f};
const Colour kWax = colourFromBytes(236, 222, 190);
const Colour kFlame = colourFromBytes(255, 190, 90);
const vec3 kCandleLight{1.0f, 0.62f, 0.32f};

// `yaw` is in degrees. `position` is the middle of a cube or cylinder, so callers raise a shape by
// half its height to stand it on the floor.
void add(RenderScene& s, Primitive mesh, Material material, vec3 position, vec3 scale,
         float yaw = 0.0f, Colour colour = kWhite) {
    s.meshes.push_back(
        {mesh, material, modelMatrix(position, quatFromEuler({0, yaw, 0}), scale), colour});
}

void floorTile(RenderScene& s, float x, float z) {
    add(s, Primitive::Plane, Material::Stone, {x, 0.0f, z}, {kPitch, 1.0f, kPitch});
}

// A wall along x (facing z) or along z (facing x), centred at (x, z).
void wall(RenderScene& s, float x, float z, bool alongX) {
    const vec3 size = alongX ? vec3(kPitch, kWallHeight, 0.4f) : vec3(0.4f, kWallHeight, kPitch);
    add(s, Primitive::Cube, Material::Brick, {x, kWallHeight * 0.5f, z}, size);
}

void pillar(RenderScene& s, float x, float z) {
    // The pillar is 3.3 tall and centred at 1.65, so it stands on the floor and rises 0.1 above
    // the walls, which keeps their top faces apart.
    add(s, Primitive::Cube, Material::Stone, {x, kWallHeight * 0.5f + 0.05f, z},
        {0.75f, kWallHeight + 0.1f, 0.75f});
}

// A candle on an iron bracket, standing out from a wall in direction `out`.
void candle(RenderScene& s, vec3 onWall, vec3 out) {
    const vec3 base = onWall + out * 0.28f;
    // Turns the bracket's long z axis towards `out`, a unit vector: (1, 0, 0) gives atan2(1, 0) =
    // 90 degrees. With its middle 0.14 out and a length of 0.3, the bracket runs from 0.01 inside
    // the wall to just past the candle's axis at 0.28.
    const float yaw = glm::degrees(std::atan2(out.x, out.z));
    add(s, Primitive::Cube, Material::Metal, onWall + out * 0.14f + vec3(0, -0.06f, 0),
        {0.06f, 0.06f, 0.3f}, yaw);
    add(s, Primitive::Cylinder, Material::Metal, base + vec3(0, -0.04f, 0), {0.16f, 0.04f, 0.16f});
    add(s, Primitive::Cylinder, Material::Wax, base + vec3(0, 0.1f, 0), {0.09f, 0.24f, 0.09f}, 0.0f,
        kWax);
    add(s, Primitive::Sphere, Material::Flame, base + vec3(0, 0.3f, 0), {0.06f, 0.13f, 0.06f}, 0.0f,
        kFlame);
    PointLight light;
    light.position = base + vec3(0, 0.32f, 0);
    light.colour = kCandleLight;
    light.intensity = 2.6f;
    light.range = 7.5f;
    light.flicker = 0.18f;
    light.halo = true;
    s.lights.push_back(light);
}

// A gold pad on the floor with its letter standing above it, facing `towards`.
void letterPad(RenderScene& s, vec3 at, const char* letter, float yaw) {
    add(s, Primitive::Cylinder, Material::Stone, at + vec3(0, 0.06f, 0), {1.7f, 0.12f, 1.7f});
    // The gold disc starts at 0.11, just under the stone's top at 0.12, so no gap shows between
    // them.
    add(s, Primitive::Cylinder, Material::Gold, at + vec3(0, 0.15f, 0), {1.35f, 0.08f, 1.35f});
    WorldText t;
    t.text = letter;
    t.model = modelMatrix(at + vec3(0, 1.35f, 0), quatFromEuler({0, yaw, 0}), vec3(1.0f));
    t.height = 1.3f;
    t.colour = colourFromBytes(255, 226, 140);
    t.outline = colourFromBytes(70, 36, 8, 230);
    t.glow = true;
    s.texts.push_back(t);
    PointLight glow;
    glow.position = at + vec3(0, 1.2f, 0);
    glow.colour = {1.0f, 0.8f, 0.4f};
    glow.intensity = 1.2f;
    glow.range = 3.5f;
    s.lights.push_back(glow);
}

}  // namespace

RenderScene makeCorridorScene(float time) {
    RenderScene s;
    s.time = time;
    constexpr int kLength = 5;
    for (int i = 0; i < kLength; ++i) {
        const float z = float(i) * kPitch;
        floorTile(s, 0.0f, z);
        // The walls are 0.4 thick and centred at 2.7 from the middle, so their inner faces lie at
        // 2.5, which is where the candles below are hung.
        wall(s, -kCell * 0.5f - 0.2f, z, false);
        wall(s, kCell * 0.5f + 0.2f, z, false);
        // Each cell brings the two pillars at its near end, at z - 2.6; the far pair of the last
        // cell is added after the loop.
        pillar(s, -kCell * 0.5f - 0.2f, z - kPitch * 0.5f);
        pillar(s, kCell * 0.5f + 0.2f, z - kPitch * 0.5f);
        // Old beams overhead.
        add(s, Primitive::Cube, Material::Wood, {0.0f, kWallHeight - 0.15f, z - kPitch * 0.5f},
            {kCell + 0.8f, 0.3f, 0.35f});
        if (i % 2 == 0)
            candle(s, {-kCell * 0.5f, 1.9f, z + 0.6f}, {1, 0, 0});
        else
            candle(s, {kCell * 0.5f, 1.9f, z + 0.6f}, {-1, 0, 0});
    }
    const float end = float(kLength - 1) * kPitch;
    wall(s, 0.0f, end + kPitch * 0.5f, true);
    wall(s, 0.0f, -kPitch * 0.5f, true);
    pillar(s, -kCell * 0.5f - 0.2f, end + kPitch * 0.5f);
    pillar(s, kCell * 0.5f + 0.2f, end + kPitch * 0.5f);
    // A wooden door in the end wall, with iron bands.
    add(s, Primitive::Cube, Material::Wood, {0.0f, 1.15f, end + kPitch * 0.5f - 0.23f},
        {1.6f, 2.3f, 0.08f});
    // The end wall's inner face lies 0.2 before its centre line. The door reaches out to 0.27 and
    // the bands to 0.295, so each stands proud of what is behind it.
    for (float y : {0.5f, 1.8f})
        add(s, Primitive::Cube, Material::Metal, {0.0f, y, end + kPitch * 0.5f - 0.28f},
            {1.62f, 0.1f, 0.03f});
    candle(s, {-1.3f, 1.9f, end + kPitch * 0.5f - 0.2f}, {0, 0, -1});
    candle(s, {1.3f, 1.9f, end + kPitch * 0.5f - 0.2f}, {0, 0, -1});
    letterPad(s, {0.0f, 0.0f, end - 1.0f}, "A", 0.0f);

    s.camera.position = {0.0f, 1.7f, -1.8f};
    s.camera.rotation = quatFromEuler({4.0f, 0.0f, 0.0f});
    s.camera.fovY = 62.0f;
    return s;
}

RenderScene makeDungeonScene(int rows, int columns, std::uint32_t seed, bool overview) {
    // At least two each way gives the start cell a neighbour on both sides; at most 64 x 64 = 4096
    // cells keeps the scene and the index products small.
    rows = std::clamp(rows, 2, 64);
    columns = std::clamp(columns, 2, 64);
    // A depth-first maze: each cell keeps its own four walls, as the game's maze does, so a
    // wall between two open cells is there twice.
    struct Cell {
        // All walls start closed. Carving only opens the wall between two neighbours, so the outer
        // boundary stays shut.
        bool right = true, front = true, left = true, back = true, seen = false;
    };
    std::vector<Cell> cells(std::size_t(rows * columns));
    const auto at = [&](int r, int c) -> Cell& { return cells[std::size_t(r * columns + c)]; };
    std::uint32_t state = seed * 2654435761u + 1u;
    const auto next = [&state](int n) {
        state = state * 1664525u + 1013904223u;
        // The lowest bits of such a generator repeat in short cycles, so they are dropped before
        // taking the remainder. `n` must be above 0; the caller passes 1 to 4.
        return int((state >> 8) % std::uint32_t(n));
    };
    std::vector<std::pair<int, int>> stack{{0, 0}};
    at(0, 0).seen = true;
    // Depth-first search with its own stack instead of recursion. A cell is marked seen when
    // pushed, so it goes in once and the loop ends when every cell has been reached. The passages
    // form a tree, with one route between any two cells.
    while (!stack.empty()) {
        // Copied, not referenced: the push and pop below would leave a reference into the stack
        // dangling.
        const auto [r, c] = stack.back();
        std::array<int, 4> open{};
        int n = 0;
        // Codes of the unseen neighbours: 0 is the next column, 1 the next row, 2 the previous
        // column, 3 the previous row. They are packed at the front, so `next(n)` picks among these
        // alone.
        if (c + 1 < columns && !at(r, c + 1).seen) open[std::size_t(n++)] = 0;
        if (r + 1 < rows && !at(r + 1, c).seen) open[std::size_t(n++)] = 1;
        if (c > 0 && !at(r, c - 1).seen) open[std::size_t(n++)] = 2;
        if (r > 0 && !at(r - 1, c).seen) open[std::size_t(n++)] = 3;
        if (n == 0) {
            stack.pop_back();
            continue;
        }
        const int d = open[std::size_t(next(n))];
        const int nr = r + (d == 1) - (d == 3), nc = c + (d == 0) - (d == 2);
        Cell& a = at(r, c);
        Cell& b = at(nr, nc);
        // Both cells hold a flag for the wall they share, and both must be cleared or the passage
        // would still be drawn shut from one side.
        if (d == 0) a.right = b.left = false;
        if (d == 1) a.front = b.back = false;
        if (d == 2) a.left = b.right = false;
        if (d == 3) a.back = b.front = false;
        b.seen = true;
        stack.push_back({nr, nc});
    }

    RenderScene s;
    const char* letters = "CASTELLO";
    int pads = 0;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const Cell& cell = at(r, c);
            const float x = float(c) * kPitch, z = float(r) * kPitch;
            floorTile(s, x, z);
            // Where neighbours stay closed to each other, their two walls stand at x + 2.5 and x +
            // 5.2 - 2.5 = x + 2.7. Each is 0.4 thick, so they overlap into one.
            if (cell.right) wall(s, x + kCell * 0.5f, z, false);
            if (cell.front) {
                wall(s, x, z + kCell * 0.5f, true);
                // Only front and left walls carry candles, facing into their own cell, so a wall
                // pair between two cells gets one candle, not two.
                candle(s, {x, 1.9f, z + kCell * 0.5f - 0.2f}, {0, 0, -1});
            }
            if (cell.left) {
                wall(s, x - kCell * 0.5f, z, false);
                candle(s, {x - kCell * 0.5f + 0.2f, 1.9f, z}, {1, 0, 0});
            }
            if (cell.back) wall(s, x, z - kCell * 0.5f, true);
            const int walls = int(cell.right) + int(cell.front) + int(cell.left) + int(cell.back);
            // A dead end has three walls. The first row and column, where the start cell lies, get
            // no pads, and the limit of 8 keeps `letters[pads]` within the word. Letters are
            // handed out in scan order, row by row, and a small maze may run out of dead ends
            // before the word is complete.
            if (walls == 3 && r > 0 && c > 0 && pads < 8) {
                const char letter[2] = {letters[pads], 0};
                letterPad(s, {x, 0.0f, z}, letter, 0.0f);
                ++pads;
            }
        }
    }
    // Corners form a grid one larger than the cells each way, hence `<=`: 2 x 3 cells have 3 x 4 =
    // 12 pillars.
    for (int r = 0; r <= rows; ++r)
        for (int c = 0; c <= columns; ++c)
            pillar(s, float(c) * kPitch - kCell * 0.5f, float(r) * kPitch - kCell * 0.5f);

    if (overview) {
        // Height and set-back grow with the rows: 10 rows put the camera 32 up and at z = -16.
        s.camera.position = {float(columns) * kPitch * 0.5f, float(rows) * 3.2f,
                             -float(rows) * 1.6f};
        s.camera.rotation = quatFromEuler({52.0f, 0.0f, 0.0f});
        s.camera.far = 400.0f;
        s.environment.fogDensity = 0.006f;
        s.environment.ambient = {0.10f, 0.09f, 0.10f};
    } else {
        s.camera.position = {0.0f, 1.7f, -1.0f};
        // The start cell can open only to the front (+z) or the right (+x). The maze always leaves
        // it one way out, so if the front is walled the right is open, and a yaw of 90 degrees
        // looks that way.
        s.camera.rotation = quatFromEuler({4.0f, at(0, 0).front ? 90.0f : 0.0f, 0.0f});
    }
    return s;
}

// ---- UI screens ----

namespace {

const Colour kCream = colourFromBytes(250, 240, 220);
const Colour kInk = colourFromBytes(46, 32, 20);
const Colour kGold = colourFromBytes(214, 176, 104);

UiPanel darkPanel(UiRect r, float radius = 26.0f) {
    UiPanel p;
    p.rect = r;
    p.top = colourFromBytes(40, 33, 28, 236);
    p.bottom = colourFromBytes(20, 17, 15, 242);
    p.radius = radius;
    p.border = colourFromBytes(190, 150, 86, 255);
    p.borderWidth = 3.0f;
    p.shadow = 16.0f;
    return p;
}

UiText label(UiRect r, std::string text, float size, Colour colour, HAlign h = HAlign::Centre,
             VAlign v = VAlign::Middle, FontFace face = FontFace::Regular) {
    UiText t;
    t.rect = r;
    t.text = std::move(text);
    t.style.size = size;
    t.style.horizontal = h;
    t.style.vertical = v;
    t.style.face = face;
    t.colour = colour;
    return t;
}

// A button: its image (the parchment picture in `tint`), then its label.
void button(UiDrawList& ui, UiRect r, const std::string& text, ButtonLook look,
            Colour tint = Colour(1.0f), float size = 40.0f) {
    UiImage image;
    image.rect = r;
    image.picture = "button";
    image.border = 34.0f;
    image.colour = buttonTint(tint, look);
    ui.add(image);
    UiRect inner{r.x + 24, r.y + 6, r.width - 48, r.height - 12};
    Colour ink = kInk;
    if (look == ButtonLook::Disabled) ink.w = 0.5f;
    ui.add(label(inner, text, size, ink, HAlign::Centre, VAlign::Middle, FontFace::Bold));
}

void iconButton(UiDrawList& ui, UiRect r, const char* picture) {
    UiPanel disc;
    disc.rect = r;
    // Half the width as corner radius gives a circle as long as the rectangle is square.
    disc.radius = r.width * 0.5f;
    disc.top = colourFromBytes(44, 36, 30, 220);
    disc.bottom = colourFromBytes(24, 20, 17, 230);
    disc.border = colourFromBytes(190, 150, 86);
    disc.borderWidth = 3.0f;
    disc.shadow = 8.0f;
    disc.shadowOffset = {0, 4};
    ui.add(disc);
    UiImage icon;
    icon.rect = {r.x + r.width * 0.18f, r.y + r.height * 0.18f, r.width * 0.64f, r.height * 0.64f};
    icon.picture = picture;
    icon.colour = kCream;
    ui.add(icon);
}

void hud(UiDrawList& ui) {
    // Hearts: two left, one lost.
    for (int i = 0; i < 3; ++i) {
        UiImage heart;
        heart.rect = {36.0f + float(i) * 92.0f, 28.0f, 84.0f, 84.0f};
        heart.picture = i < 2 ? "heart" : "heart_lost";
        ui.add(heart);
    }
    // Level clock and right answers.
    ui.add(darkPanel({760, 24, 400, 84}, 22));
    ui.add(label({760, 24, 400, 84}, "00:12:34", 50, kCream, HAlign::Centre, VAlign::Middle,
                 FontFace::Bold));
    ui.add(darkPanel({1190, 24, 150, 84}, 22));
    ui.add(label({1190, 24, 150, 84}, "3/7", 44, kGold, HAlign::Centre, VAlign::Middle,
                 FontFace::Bold));
    // The letters found so far.
    ui.add(darkPanel({560, 124, 800, 76}, 20));
    ui.add(label({560, 124, 800, 76}, "L A T - - - -", 44, kCream, HAlign::Centre, VAlign::Middle,
                 FontFace::Bold));
    // Language, options and help.
    iconButton(ui, {1816, 28, 76, 76}, "gear");
    iconButton(ui, {1724, 28, 76, 76}, "help");
    UiImage flag;
    flag.rect = {1572, 38, 126, 63};
    flag.picture = "flag_uk";
    ui.add(flag);
    UiImage flagSmall;
    flagSmall.rect = {1530, 76, 48, 32};
    flagSmall.picture = "flag_it";
    ui.add(flagSmall);
    iconButton(ui, {28, 968, 84, 84}, "back");
    // The sticks.
    for (float x : {150.0f, 1530.0f}) {
        UiImage base;
        base.rect = {x, 700, 280, 280};
        base.picture = "stick_base";
        ui.add(base);
        UiImage knob;
        // A 120 knob is centred in its 280 base at +80; the extra offsets push the left knob right
        // and up, and the right knob left, as if both were held.
        knob.rect = {x + 80 + (x < 1000 ? 26.0f : -18.0f), 780 - (x < 1000 ? 34.0f : 0.0f), 120,
                     120};
        knob.picture = "stick_knob";
        ui.add(knob);
    }
}

void question(UiDrawList& ui) {
    const UiRect panel{300, 230, 1320, 640};
    ui.add(darkPanel(panel, 30));
    UiText q =
        label({360, 262, 1200, 230},
              "Secondo la tradizione, quale poeta soggiornò nel castello di Bisaccia nel 1588, "
              "ospite di Giovan Battista Manso?",
              48, kCream);
    q.shadow = colourFromBytes(0, 0, 0, 160);
    ui.add(q);
    const char* answers[4] = {"Torquato Tasso", "Francesco De Sanctis", "Federico II di Svevia",
                              "Ludovico Ariosto"};
    for (int i = 0; i < 4; ++i) {
        const UiRect r{360.0f + float(i % 2) * 610.0f, 520.0f + float(i / 2) * 160.0f, 590, 130};
        Colour tint(1.0f);
        // Three looks appear at once: answer 0 is normal in green, 1 and 2 are disabled, and 3 is
        // pressed.
        ButtonLook look = ButtonLook::Disabled;
        if (i == 0) {
            tint = colourFromBytes(0, 255, 0);  // the right answer, once judged
            look = ButtonLook::Normal;
        }
        if (i == 3) look = ButtonLook::Pressed;
        button(ui, r, answers[i], look, tint, 42.0f);
    }
}

void enigma(UiDrawList& ui) {
    const UiRect panel{260, 180, 1400, 760};
    ui.add(darkPanel(panel, 30));
    ui.add(label(
        {320, 200, 1280, 190},
        "NELLE SUE STANZE SI RIUNIVANO I POETI DELLA SCUOLA SICILIANA: CHI LE FECE COSTRUIRE?\n",
        44, kCream));
    UiText hint = label({320, 380, 1280, 60}, "F - - - - - - -", 36, kGold);
    ui.add(hint);
    const char* slots = "FEDE    ";
    const char* tiles = "RDEFOCEI";
    for (int i = 0; i < 8; ++i) {
        // Boxes 80 apart scaled by 1.4 give a step of 112 for slots 104 wide, leaving gaps of 8.
        // The first starts at 960 - 390.6 - 52 = 517.4.
        const float x = 960.0f + (float(i) * 80.0f - 280.0f + 1.0f) * 1.4f - 52.0f;
        UiImage slot;
        slot.rect = {x, 470, 104, 120};
        slot.picture = "button";
        slot.border = 30.0f;
        slot.colour = slots[i] == ' ' ? colourFromBytes(120, 110, 96, 200) : Colour(1.0f);
        ui.add(slot);
        if (slots[i] != ' ')
            ui.add(label(slot.rect, std::string(1, slots[i]), 64, kInk, HAlign::Centre,
                         VAlign::Middle, FontFace::Bold));
        const bool used = i == 2 || i == 3 || i == 1 || i == 7;
        button(ui, {x, 650, 104, 120}, used ? "" : std::string(1, tiles[i]),
               used ? ButtonLook::Disabled : ButtonLook::Normal, Colour(1.0f), 64.0f);
    }
    UiText esito = label({660, 800, 600, 60}, "RIPROVA", 52, colourFromBytes(255, 0, 0),
                         HAlign::Centre, VAlign::Middle, FontFace::Bold);
    esito.outline = colourFromBytes(40, 0, 0);
    esito.outlineWidth = 3.0f;
    ui.add(esito);
    button(ui, {1330, 830, 280, 90}, "OK", ButtonLook::Normal, Colour(1.0f), 44.0f);
}

void loading(UiDrawList& ui, float time) {
    UiPanel veil;
    veil.rect = {0, 0, 1920, 1080};
    veil.top = colourFromBytes(12, 10, 9, 235);
    veil.bottom = colourFromBytes(4, 3, 3, 250);
    ui.add(veil);
    UiText title = label({0, 330, 1920, 140}, "Castello di Sant’Angelo dei Lombardi", 72, kCream,
                         HAlign::Centre, VAlign::Middle, FontFace::Bold);
    title.shadow = colourFromBytes(0, 0, 0, 200);
    ui.add(title);
    ui.add(label({0, 460, 1920, 80}, "Le segrete ti aspettano…", 42, kGold));
    UiImage spinner;
    spinner.rect = {900, 600, 120, 120};
    spinner.picture = "loading";
    spinner.colour = kCream;
    // Turns in steps rather than smoothly: 12 steps a second of 30 degrees make one turn a second,
    // so at 0.5 s it stands at 6 x 30 = 180.
    spinner.rotation = std::floor(time * 12.0f) * 30.0f;
    ui.add(spinner);
    ui.add(label({0, 760, 1920, 60}, "Caricamento…", 36, kCream));
}

void menu(UiDrawList& ui) {
    UiPanel veil;
    veil.rect = {0, 0, 1920, 1080};
    veil.top = colourFromBytes(10, 8, 8, 120);
    veil.bottom = colourFromBytes(10, 8, 8, 200);
    ui.add(veil);
    UiText title = label({0, 110, 1920, 170}, "Cinque Castelli", 120, kCream, HAlign::Centre,
                         VAlign::Middle, FontFace::Bold);
    title.outline = colourFromBytes(90, 60, 20);
    title.outlineWidth = 5.0f;
    title.shadow = colourFromBytes(0, 0, 0, 200);
    ui.add(title);
    ui.add(label({0, 270, 1920, 70}, "Un’avventura nei castelli d’Irpinia", 44, kGold));
    const char* items[3] = {"Gioca", "Approfondimenti", "Esci"};
    for (int i = 0; i < 3; ++i)
        button(ui, {660.0f, 420.0f + float(i) * 150.0f, 600, 120}, items[i],
               i == 0 ? ButtonLook::Pressed : ButtonLook::Normal, Colour(1.0f), 48.0f);
    UiImage flag;
    flag.rect = {1700, 940, 160, 107};
    flag.picture = "flag_it";
    ui.add(flag);
    UiImage other;
    other.rect = {1610, 1000, 72, 36};
    other.picture = "flag_uk";
    ui.add(other);
    // A sample of accents, a dash, curly quotes and the euro, all of them in the font's default
    // character set.
    ui.add(label({40, 1000, 900, 50}, "à è é ì ò ù – “virgolette” ‘apostrofi’ €", 32,
                 colourFromBytes(220, 210, 190, 200), HAlign::Left));
}

}  // namespace

UiDrawList makeDemoUi(DemoScreen screen, float time) {
    UiDrawList ui;
    // The HUD is added before the question and the enigma, so their panels come after it in the
    // list. `time` matters to the loading screen alone.
    switch (screen) {
        case DemoScreen::None:
            break;
        case DemoScreen::Hud:
            hud(ui);
            break;
        case DemoScreen::Question:
            hud(ui);
            question(ui);
            break;
        case DemoScreen::Enigma:
            hud(ui);
            enigma(ui);
            break;
        case DemoScreen::Loading:
            loading(ui, time);
            break;
        case DemoScreen::Menu:
            menu(ui);
            break;
    }
    return ui;
}

}  // namespace castelli
