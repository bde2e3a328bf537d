// A small universe in memory for the chart's core tests: tables, colours,
// names and layer switches gathered into a chart scene.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "chart/chart_draw.h"
#include "chart/chart_scene.h"

namespace vk::test {

// Planet and Ship write entries into the tables, Scene gathers the members into a chart scene, and
// Draw hands that scene to DrawChart together with the rings and marks, which travel beside it.
// Draw builds its scene anew on each call, so a change made between two draws reaches the second.
inline constexpr std::int16_t kPlayer = 3;

struct SceneFixture {
    RaceTables tables;
    MapObjects objects;
    ContactTable contacts;
    std::array<std::int16_t, 501> planetColors{};
    std::string notes = std::string(500, '.');
    std::vector<std::string> names = std::vector<std::string>(501);
    HyperCircleList rings;
    ChartMeasureMarks marks;
    ResourcePlot plot;
    ChartLayers layers{true, true, true, true, true, true};
    std::string stormFile;
    bool fillMines = false;

    SceneFixture() {
        // Fills all 13 slots with index + 1, so race 3 gets colour 4; raceColors, though declared
        // below, is already zeroed when this body runs.
        for (int i = 0; i <= 12; ++i) raceColors[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(i + 1);
    }

    std::array<std::int16_t, 13> raceColors{};

    // The scene points into this fixture, which must outlive it. The ship count is copied, so a
    // ship added later with a higher id is not counted in an earlier scene.
    ChartScene Scene() {
        ChartScene s;
        s.currentPlayer = kPlayer;
        s.ships = &tables.ships;
        s.shipCount = tables.shipCount;
        s.planets = &tables.planets;
        s.objects = &objects;
        s.contacts = &contacts;
        s.planetColors = &planetColors;
        s.raceColors = raceColors;
        s.planetNotes = notes;
        s.nativeRaces = tables.nativeRaceMap;
        s.planetNames = &names;
        s.raceAdjectives[6] = "Cyborg";
        s.stormNames = StormNameTable(stormFile);
        s.fillMines = fillMines;
        s.layers = layers;
        s.plot = &plot;
        return s;
    }

    ChartRedrawResult Draw(RecordingCanvas& canvas, std::int32_t zoom, std::int32_t cx = 2000, std::int32_t cy = 2000) {
        auto scene = Scene();
        return DrawChart(canvas, scene, ChartTransform({12000, 9000, 0, 0, zoom, cx, cy}), rings, marks);
    }

    PlanetEntry& Planet(int id, std::int16_t x, std::int16_t y, std::int16_t owner = 0) {
        auto& p = tables.planets[static_cast<std::size_t>(id)];
        p.X = x;
        p.Y = y;
        p.Owner = owner;
        return p;
    }
    ShipEntry& Ship(int id, std::int16_t x, std::int16_t y, std::int16_t owner) {
        auto& s = tables.ships[static_cast<std::size_t>(id)];
        s.X = x;
        s.Y = y;
        s.Owner = owner;
        // Keeps the count at the highest id placed, in whatever order: ship 7 and then ship 3
        // leave it at 7.
        tables.shipCount = std::max<std::int16_t>(tables.shipCount, static_cast<std::int16_t>(id));
        return s;
    }
};

}  // namespace vk::test
