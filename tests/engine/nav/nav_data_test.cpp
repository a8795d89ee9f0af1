// Baked bytes written out and read back; damaged bytes refused, never crashed on.
#include <DetourNavMesh.h>
#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <cstddef>
#include <cstring>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <random>

#include "engine/core/reflection.h"
#include "engine/nav/nav_bake.h"
#include "engine/nav/nav_mesh.h"

namespace {

// Table cases print as their names in test output.
template <class Case>
  requires requires(const Case& c) { c.name; }
// gtest finds this by argument-dependent lookup, which works because the case type is in the same
// unnamed namespace.
std::ostream& operator<<(std::ostream& o, const Case& c) {
  return o << c.name;
}

using eng::NavMeshData;
using eng::Vec3;

NavMeshData baked() {
  eng::NavBuildInput in;
  // Centred at -0.1 with a height of 0.2, so the top that agents walk on is at y = 0, the height
  // the queries use.
  in.add_box(glm::translate(eng::Mat4(1.f), {0, -0.1f, 0}), {30, 0.2f, 30}, true);
  // The wall covers z from -8 to 8 on a floor reaching 15, which leaves a way round both ends.
  in.add_box(glm::translate(eng::Mat4(1.f), {0, 1.5f, 0}), {1, 3, 16}, false);
  eng::NavBakeSettings s;
  s.tile_size = 64;  // a few tiles, so seams are in the file too
  eng::NavBakeResult r = eng::bake_nav_mesh(in, s);
  // EXPECT rather than ASSERT, because ASSERT returns without a value and can't be used in a
  // function that returns data.
  EXPECT_TRUE(r.ok()) << r.error;
  return r.data;
}

// Where things sit in the file: a 48-byte head, then per tile its size and its bytes.
constexpr size_t kTileCountAt = 44;
// The 48 bytes of the head plus the 4-byte size that precedes the first tile's bytes.
constexpr size_t kFirstTileAt = 52;

// Callers spell out T because it decides how many bytes are overwritten. memcpy is used since `at`
// need not be aligned for T. A failed bounds check leaves this helper, not the test that called
// it.
template <class T>
void poke(std::vector<uint8_t>& file, size_t at, T v) {
  ASSERT_LE(at + sizeof v, file.size());
  std::memcpy(file.data() + at, &v, sizeof v);
}
// Copies the header out of the byte buffer instead of casting into it. There is no length check,
// so the file must still hold a whole first header.
dtMeshHeader first_header(const std::vector<uint8_t>& file) {
  dtMeshHeader h;
  std::memcpy(&h, file.data() + kFirstTileAt, sizeof h);
  return h;
}
// Detour pads the sections of a tile to 4 bytes: 5 becomes 8 and 8 stays 8. The mask works because
// 4 is a power of two.
size_t align4(size_t n) { return (n + 3) & ~size_t{3}; }
// Polygons follow the header and the vertices, which take 12 bytes apiece for three floats.
size_t first_polys_at(const std::vector<uint8_t>& file) {
  return kFirstTileAt + align4(sizeof(dtMeshHeader)) + align4(12 * first_header(file).vertCount);
}
// Adds up the sections between the polygons and the bounding-volume tree in Detour's order:
// polygons, links, detail meshes, detail vertices, detail triangles. The offsets come from the
// counts in the file itself, so work them out before damaging those counts.
size_t first_bv_at(const std::vector<uint8_t>& file) {
  dtMeshHeader h = first_header(file);
  return first_polys_at(file) + align4(sizeof(dtPoly) * h.polyCount) + align4(sizeof(dtLink) * h.maxLinkCount) +
         align4(sizeof(dtPolyDetail) * h.detailMeshCount) + align4(12 * h.detailVertCount) +
         align4(4 * h.detailTriCount);
}

TEST(NavData, BytesRoundTripIntoTheSameSurface) {
  NavMeshData d = baked();
  std::vector<uint8_t> file = d.to_bytes();
  // The last argument is the name that error messages start with, as the damage tests below check.
  NavMeshData back = NavMeshData::from_bytes(file.data(), file.size(), "yard.nav");
  EXPECT_EQ(back.tiles, d.tiles);
  EXPECT_EQ(back.origin, d.origin);
  EXPECT_EQ(back.tile_width, d.tile_width);
  EXPECT_EQ(back.max_tiles, d.max_tiles);
  EXPECT_EQ(back.max_polys_per_tile, d.max_polys_per_tile);
  EXPECT_EQ(back.input_hash, d.input_hash);
  auto a = eng::NavMesh::create(d), b = eng::NavMesh::create(back);
  ASSERT_TRUE(a && b);
  eng::NavPath pa = a->find_path({-6, 0, 0}, {6, 0, 0}), pb = b->find_path({-6, 0, 0}, {6, 0, 0});
  ASSERT_TRUE(pa.complete && pb.complete);
  // Going round the wall means reaching |z| = 8 and coming back, at least 16 in z alone, while the
  // straight line is 12.
  EXPECT_GT(pa.length(), 16.f) << "around the wall";
  // Exact equality is fair here: both meshes hold identical tile bytes and answer the same query.
  EXPECT_EQ(pa.corners, pb.corners);
}

struct Damage {
  const char* name;
  // Changes a valid file in place, so what the reader objects to comes from this damage alone.
  std::function<void(std::vector<uint8_t>&)> apply;
  const char* says;
};
class DamagedBytes : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedBytes, AreRefusedWithAReason) {
  std::vector<uint8_t> file = baked().to_bytes();
  GetParam().apply(file);
  try {
    // LoadError is the single kind of exception caught below; another kind would escape and fail
    // the test.
    NavMeshData::from_bytes(file.data(), file.size(), "yard.nav");
    FAIL() << "accepted";
  } catch (const eng::LoadError& e) {
    std::string what = e.what();
    // `rfind` with position 0 matches at the very start or not at all, so this checks for a
    // prefix.
    EXPECT_EQ(what.rfind("yard.nav: ", 0), 0u) << what;
    EXPECT_NE(what.find(GetParam().says), std::string::npos) << what;
  }
}

// The values are chosen to get past neighbouring checks. Neighbour 0x7ff0 keeps the high bit
// clear, because Detour reads 0x8000 as a link to another tile. The node index 1 << 19 is
// positive, as a negative one would be an escape offset. Nine corners exceed Detour's limit of
// six, and 100000 tiles must be refused by the limit before the reader runs out of bytes.
INSTANTIATE_TEST_SUITE_P(
    Table, DamagedBytes,
    ::testing::Values(
        Damage{"empty", [](auto& f) { f.clear(); }, "cut short"},
        Damage{"cut_by_one", [](auto& f) { f.pop_back(); }, "cut short"},
        Damage{"trailing_byte", [](auto& f) { f.push_back(0); }, "unexpected bytes"},
        Damage{"not_our_file", [](auto& f) { f[0] ^= 0xff; }, "wrong file tag"},
        Damage{"later_format", [](auto& f) { poke<uint32_t>(f, 4, 9); }, "format version"},
        Damage{"tile_size_not_finite", [](auto& f) { poke<float>(f, 20, std::nanf("")); }, "finite"},
        Damage{"more_tiles_than_the_limit", [](auto& f) { poke<uint32_t>(f, kTileCountAt, 100000); }, "tile limits"},
        Damage{"tile_tag", [](auto& f) { poke<int>(f, kFirstTileAt, 0x12345678); }, "wrong tile tag"},
        Damage{"tile_counts_disagree_with_size",
               [](auto& f) {
                 // The tile's byte count stays as it was, so the sections implied by the header
                 // come out one polygon too long.
                 poke<int>(f, kFirstTileAt + offsetof(dtMeshHeader, polyCount), first_header(f).polyCount + 1);
               },
               "do not add up"},
        Damage{"no_links",
               [](auto& f) {
                 // Moves the link bytes into the detail vertices so the size still adds up.
                 dtMeshHeader h = first_header(f);
                 // A detail vertex is 12 bytes, so the link bytes must divide evenly by 12 or the
                 // total would shift. With 12-byte links, one link turns into one vertex.
                 ASSERT_EQ(sizeof(dtLink) * h.maxLinkCount % 12, 0u);
                 poke<int>(f, kFirstTileAt + offsetof(dtMeshHeader, detailVertCount),
                           h.detailVertCount + static_cast<int>(sizeof(dtLink) * h.maxLinkCount / 12));
                 // Zeroing this count alone would break the size sum and repeat the case above
                 // instead of reaching the check for links.
                 poke<int>(f, kFirstTileAt + offsetof(dtMeshHeader, maxLinkCount), 0);
               },
               "without polygons or links"},
        Damage{"polygon_corner_out_of_range",
               [](auto& f) { poke<unsigned short>(f, first_polys_at(f) + offsetof(dtPoly, verts), 0xfff0); },
               "corner is out of range"},
        Damage{"polygon_neighbour_out_of_range",
               [](auto& f) { poke<unsigned short>(f, first_polys_at(f) + offsetof(dtPoly, neis), 0x7ff0); },
               "neighbour is out of range"},
        Damage{"polygon_with_too_many_corners",
               [](auto& f) { poke<unsigned char>(f, first_polys_at(f) + offsetof(dtPoly, vertCount), 9); },
               "corner count"},
        Damage{"bounding_volume_node_out_of_range",
               [](auto& f) { poke<int>(f, first_bv_at(f) + offsetof(dtBVNode, i), 1 << 19); },
               "bounding-volume"}),
    [](const auto& info) { return std::string(info.param.name); });

// Whatever single byte is spoiled, reading either refuses or yields a surface that queries run on.
TEST(NavData, SpoiledBytesNeverCrashTheQueries) {
  const std::vector<uint8_t> good = baked().to_bytes();
  // A fixed seed makes the same spoils come up in every run, so a failure can be repeated.
  std::mt19937 rng(7);
  int refused = 0, loaded = 0;
  for (int i = 0; i < 1500; ++i) {
    // Starts from the good bytes again, so damage doesn't pile up. Two rounds in three then pick a
    // place in the 400 bytes from 52 on, the third anywhere in the file.
    std::vector<uint8_t> file = good;
    // Most spoils land in the first tile's head and polygons, where the counts and indices are.
    size_t at = i % 3 ? kFirstTileAt + rng() % 400 : rng() % file.size();
    // The mask is 1 to 255 and never 0, so the byte really changes.
    file[at] ^= static_cast<uint8_t>(1 + rng() % 255);
    try {
      NavMeshData d = NavMeshData::from_bytes(file.data(), file.size(), "spoiled");
      auto mesh = eng::NavMesh::create(d);
      // Bytes can pass the reader and still give no mesh; that counts as a refusal too.
      if (!mesh) {
        ++refused;
        continue;
      }
      ++loaded;
      // The results are ignored, since damaged coordinates may give any answer; the queries just
      // have to finish.
      mesh->find_path({-6, 0, 0}, {6, 0, 0});
      mesh->nearest({3, 0, 3});
    } catch (const eng::LoadError&) {
      ++refused;
    }
  }
  // Both lower bounds matter: a reader that refused everything would never exercise the queries,
  // and one that accepted everything would check nothing.
  EXPECT_GT(refused, 100) << "head and index damage is caught";
  EXPECT_GT(loaded, 100) << "harmless damage (a coordinate, a flag) still loads";
}

}  // namespace
