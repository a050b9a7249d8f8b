// The navigation map and its file: loading either form, the older record forms, writing back, look-ups at
// the edges of the map and of overlapping sectors, the walk across portals, and damaged files.
#include "tests/game/ai/GM_PathfindTestMaps.h"

#include "game/ai/pathfinding/GM_AStarSearch.h"
#include "game/ai/pathfinding/GM_PathfindEventListener.h"
#include "game/ai/pathfinding/GM_PathfindJumpPortal.h"
#include "game/ai/pathfinding/GM_PathfindManager.h"
#include "game/ai/pathfinding/GM_PathfindPortalAxisAligned.h"
#include "game/ai/pathfinding/GM_PathfindPortalNonAligned.h"
#include "game/ai/pathfinding/GM_PathfindSector.h"
#include "game/ai/pathfinding/GM_PathfindSectorConvexPolyData.h"
#include "sound/game/GM_EventSystem.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tests/support/TS_WritingSerialiser.h"

#include <cmath>
#include <string>

using tsPathfind::AddAxisPortal;
using tsPathfind::AddBox;

namespace {

// A map of every record kind: two boxes, a polygon sector behind a non-aligned portal, a jump portal, a
// start-closed sector and a listener.
std::unique_ptr<gmPathfinderMap> EveryKind() {
  // Sector IDs follow the order of adding, 0 to 3, so index and ID agree. The damaged file test
  // edits the written text of this map by exact match, so changing a count, an ID or the polygon
  // here breaks its cases as well.
  auto map = std::make_unique<gmPathfinderMap>();
  gmPathfindSector* a = AddBox(*map, 0, mlVector3D(0, 0, 0), mlVector3D(10, 10, 4));
  gmPathfindSector* b = AddBox(*map, 1, mlVector3D(10, 0, 0), mlVector3D(20, 10, 4), 0x20);
  auto poly = std::make_unique<gmPathfindSector>();
  poly->Setup(2, mlVector3D(20, 0, 0), mlVector3D(30, 10, 4), 0);
  // The list holds x and y pairs: (20, 0), (30, 5) and (20, 10). The triangle's straight side lies
  // on x = 20, where it meets box b.
  poly->SetPolygon({20, 0, 30, 5, 20, 10}, 2.0f, 4.0f);
  gmPathfindSector* c = map->AddSector(std::move(poly));
  gmPathfindSector* d = AddBox(*map, 3, mlVector3D(0, 20, 0), mlVector3D(10, 30, 4), 0x08);
  AddAxisPortal(*map, a, b, 0, mlVector3D(10, 5, 2), 6);
  // The second vector runs along y, so this portal lies on the shared edge at x = 20. It is of the
  // non-aligned kind because of its class, not its direction.
  auto slanted = std::make_unique<gmPathfindPortal_NonAligned>(mlVector3D(20, 5, 2), mlVector3D(0, 3, 0));
  slanted->SetSectors(b, c);
  map->AddPortal(std::move(slanted));
  // Leads over the gap between a, which ends at y = 10, and d, which begins at y = 20. The first
  // edge lies at y = 9 inside a and the second at y = 21 inside d.
  auto jump = std::make_unique<gmPathfindJumpPortal>(mlVector3D(2, 9, 0), mlVector3D(8, 9, 0), mlVector3D(2, 21, 0),
                                                     mlVector3D(8, 21, 0), mlVector3D(2, 15, 3), mlVector3D(8, 15, 3));
  jump->SetSectors(a, d);
  map->AddPortal(std::move(jump));
  map->Finish();
  auto listener = std::make_unique<gmPathfindEventListener>();
  // One sector to open, one to close and two to toggle. Naming c twice gives the toggle list a
  // count that differs from the other two, so lists that were mixed up would be noticed.
  listener->Setup("OpenD", {d}, {b}, {c, c});
  map->AddListener(std::move(listener));
  return map;
}

// Compares by index, so reading must keep the order of sectors, portals and listeners. The size
// checks are ASSERTs because the loops index both maps; they end only this function, and the
// calling test carries on.
void ExpectSameMap(const gmPathfinderMap& a, const gmPathfinderMap& b) {
  ASSERT_EQ(a.GetSectors().size(), b.GetSectors().size());
  for (std::size_t i = 0; i < a.GetSectors().size(); ++i) {
    const gmPathfindSector& x = *a.GetSectors()[i];
    const gmPathfindSector& y = *b.GetSectors()[i];
    EXPECT_EQ(x.GetID(), y.GetID());
    for (int k = 0; k < 3; ++k) {
      EXPECT_FLOAT_EQ(x.GetMin()[k], y.GetMin()[k]);
      EXPECT_FLOAT_EQ(x.GetMax()[k], y.GetMax()[k]);
    }
    // Bit 0x04 is masked out because it may differ between a map built in memory and one that has
    // just been read. The remaining flags have to survive the file unchanged.
    EXPECT_EQ(x.GetFlags() & ~0x04u, y.GetFlags() & ~0x04u) << "sector " << i;
    // Stops here if only one of the two sectors has a polygon, since the lines below follow both
    // pointers.
    ASSERT_EQ(x.GetPolygon() != nullptr, y.GetPolygon() != nullptr);
    if (x.GetPolygon() != nullptr) {
      EXPECT_EQ(x.GetPolygon()->m_vertices.size(), y.GetPolygon()->m_vertices.size());
      EXPECT_FLOAT_EQ(x.GetPolygon()->m_zPoint, y.GetPolygon()->m_zPoint);
    }
    EXPECT_EQ(x.GetPortals().size(), y.GetPortals().size());
  }
  ASSERT_EQ(a.GetPortals().size(), b.GetPortals().size());
  for (std::size_t i = 0; i < a.GetPortals().size(); ++i) {
    const gmPathfindPortalBase& x = *a.GetPortals()[i];
    const gmPathfindPortalBase& y = *b.GetPortals()[i];
    EXPECT_EQ(x.GetType(), y.GetType());
    EXPECT_FLOAT_EQ(x.GetWidthSquared(), y.GetWidthSquared());
    for (int side = 0; side < 3; ++side) {
      EXPECT_FLOAT_EQ(x.GetPosition(side).x, y.GetPosition(side).x);
      EXPECT_FLOAT_EQ(x.GetPosition(side).y, y.GetPosition(side).y);
    }
    // The two maps own separate sector objects, so portal ends are compared by ID and not by
    // pointer.
    EXPECT_EQ(x.GetSectorOne()->GetID(), y.GetSectorOne()->GetID());
    EXPECT_EQ(x.GetSectorTwo()->GetID(), y.GetSectorTwo()->GetID());
  }
  ASSERT_EQ(a.GetListeners().size(), b.GetListeners().size());
  for (std::size_t i = 0; i < a.GetListeners().size(); ++i) {
    EXPECT_EQ(a.GetListeners()[i]->GetEventName(), b.GetListeners()[i]->GetEventName());
    EXPECT_EQ(a.GetListeners()[i]->GetSectorsToOpen().size(), b.GetListeners()[i]->GetSectorsToOpen().size());
    EXPECT_EQ(a.GetListeners()[i]->GetSectorsToClose().size(), b.GetListeners()[i]->GetSectorsToClose().size());
    EXPECT_EQ(a.GetListeners()[i]->GetSectorsToToggle().size(), b.GetListeners()[i]->GetSectorsToToggle().size());
  }
}

// A file of an older version written call by call: two boxes (IDs 0 and 1) with terrain costs, one portal
// record (version 2: its box form, else its position form) and, optionally, one listener.
struct OldPortal {
  mlVector3D a;  // version 2: Min; else Position
  mlVector3D b;  // version 2: Max; else (Width, -, -)
  unsigned axis;
  unsigned one;
  unsigned two;
};

// Builds the text form with the same labels and order the reader expects. Without open the
// listener block is left out altogether. If open is given, close must be given as well, because
// the loop over the two lists follows both pointers.
std::string OldFile(unsigned version, const OldPortal& p, const std::vector<unsigned>* open = nullptr,
                    const std::vector<unsigned>* close = nullptr) {
  tsWritingSerialiser w(false);
  unsigned v = version;
  w.TextLabel("Version").Serialise(v);
  w.TextNewLine();
  w.BeginBlock("gmPathfindSectors", nullptr);
  unsigned count = 2;
  w.TextLabel("SectorCount").Serialise(count);
  w.TextNewLine().TextNewLine();
  for (unsigned id = 0; id < 2; ++id) {
    w.BeginBlock("Sector", nullptr);
    unsigned sectorID = id;
    w.TextLabel("ID").Serialise(sectorID);
    w.TextNewLine().TextNewLine();
    // Box 0 covers x from -10 to 0 and box 1 from 0 to 10, both 4 deep and 2 high. They share the
    // plane x = 0, where the portals of most tests lie.
    float minX = id == 0 ? -10.0f : 0.0f, maxX = id == 0 ? 0.0f : 10.0f, zero = 0.0f, four = 4.0f, two = 2.0f;
    w.TextLabel("Min").Serialise(minX).Serialise(zero).Serialise(zero);
    w.TextNewLine();
    w.TextLabel("Max").Serialise(maxX).Serialise(four).Serialise(two);
    w.TextNewLine();
    unsigned flags = 0;
    w.TextLabel("Flags").Serialise(flags);
    w.TextNewLine();
    // Belongs to the older sector records only; a map written back as version 4 no longer has the
    // field.
    float cost = 1.5f;
    w.TextLabel("TerrainCost").Serialise(cost);
    w.TextNewLine();
    w.TextNewLine().TextNewLine();
    w.EndBlock(pkSerialiser::c_defaultComment);
  }
  w.EndBlock(pkSerialiser::c_defaultComment);
  w.BeginBlock("gmPathfindPortals", nullptr);
  count = 1;
  w.TextLabel("PortalCount").Serialise(count);
  w.TextNewLine().TextNewLine();
  w.BeginBlock("Portal", nullptr);
  mlVector3D a = p.a, b = p.b;
  unsigned axis = p.axis, one = p.one, two = p.two;
  // Versions 1 and 2 store the portal as a box, from which the reader works out centre and width.
  // Version 3 stores the centre and the width directly, so only b.x is used.
  if (version < 3) {
    w.TextLabel("Min").Serialise(a.x).Serialise(a.y).Serialise(a.z);
    w.TextNewLine();
    w.TextLabel("Max").Serialise(b.x).Serialise(b.y).Serialise(b.z);
    w.TextNewLine();
  } else {
    w.TextLabel("Position").Serialise(a.x).Serialise(a.y).Serialise(a.z);
    w.TextNewLine();
    w.TextLabel("Width").Serialise(b.x);
    w.TextNewLine();
  }
  w.TextLabel("Axis").Serialise(axis);
  w.TextNewLine();
  w.TextLabel("SectorOne").Serialise(one);
  w.TextNewLine();
  w.TextLabel("SectorTwo").Serialise(two);
  w.TextNewLine();
  w.EndBlock(pkSerialiser::c_defaultComment);
  w.EndBlock(pkSerialiser::c_defaultComment);
  if (open != nullptr) {
    w.BeginBlock("gmPathfindEventListeners", nullptr);
    count = 1;
    w.TextLabel("ListenerCount").Serialise(count);
    w.TextNewLine().TextNewLine();
    w.BeginBlock("Listener", nullptr);
    qorString event = "Door";
    w.TextLabel("Event").Word(event);
    w.TextNewLine();
    // The labels are chosen by comparing pointers, not contents. The two lists must therefore be
    // separate vectors, even if they hold the same IDs; the same vector passed twice would be
    // written as two turn-on lists.
    for (const std::vector<unsigned>* list : {open, close}) {
      int n = static_cast<int>(list->size());
      w.TextLabel(list == open ? "TurnOnCnt" : "TurnOffCnt").Serialise(n);
      w.TextNewLine();
      w.TextLabel(list == open ? "TurnOnSectors" : "TurnOffSectors");
      for (unsigned id : *list) w.Serialise(id);
      if (list == open) w.TextNewLine();
    }
    w.TextNewLine();
    w.EndBlock(pkSerialiser::c_defaultComment);
    w.EndBlock(pkSerialiser::c_defaultComment);
  }
  return w.Bytes();
}

}  // namespace

TEST_F(PathfindTest, AWrittenMapReadsBackTheSameInBothForms) {
  auto map = EveryKind();
  for (bool binary : {false, true}) {
    // Writes and reads within memory, so a difference can only come from the serialising and not
    // from how files are found.
    auto read = tsPathfind::Read(tsPathfind::Write(*map, binary), binary);
    EXPECT_EQ(read->GetVersion(), 4u);
    ExpectSameMap(*map, *read);
    EXPECT_TRUE(read->GetSector(3u)->IsFlagSet(gmPathfindSector::SECTOR_FLAG_CLOSED)) << "starts closed";
    // The listener must be waiting for its event as soon as the map is read, without a further
    // call by the user of the map.
    EXPECT_TRUE(read->GetListeners()[0]->IsWaiting());
  }
}

TEST_F(PathfindTest, LoadTakesTheBinaryFileFirstAndTheTextOneWithoutIt) {
  auto map = EveryKind();
  tsTempDataRoot root;
  // A text file that would stop the program if it were read.
  root.Write("Levels/Test/pathfinder.gtxt", "Version 4\n~gmPathfindSectors\n{\n\t~Nonsense\n\t{\n\t}\n}\n");
  // With both files present and the second argument true, the load succeeds only if the text file
  // is never parsed.
  root.Write("Levels/Test/pathfinder.gbin", tsPathfind::Write(*map, true));
  gmPathfinderMap binary;
  EXPECT_TRUE(binary.Load("Levels/Test/", true));
  ExpectSameMap(*map, binary);

  // Replaces the broken text with a good one before the load that asks for the text form.
  root.Write("Levels/Test/pathfinder.gtxt", tsPathfind::Write(*map, false));
  gmPathfinderMap text;
  EXPECT_TRUE(text.Load("Levels/Test/", false)) << "text only when asked";
  ExpectSameMap(*map, text);
  // This folder has no binary file, so the same call that preferred the binary one above has to
  // turn to the text.
  root.Write("Levels/Other/pathfinder.gtxt", tsPathfind::Write(*map, false));
  gmPathfinderMap fallback;
  EXPECT_TRUE(fallback.Load("Levels/Other/", true));
  ExpectSameMap(*map, fallback);
  // A failed load leaves a map without sectors. The look-ups on it must still be callable and
  // answer null.
  gmPathfinderMap none;
  EXPECT_FALSE(none.Load("Levels/None/", true));
  EXPECT_EQ(none.GetSector(mlVector3D(5, 5, 1), nullptr, 0), nullptr);
  EXPECT_EQ(none.GetSector3D(mlVector3D(5, 5, 1), nullptr, 0), nullptr);
  EXPECT_EQ(none.GetClosestSector(mlVector3D(5, 5, 1), nullptr), nullptr);
}

TEST_F(PathfindTest, WithoutAFileTheManagerAnswersNothingAndSearchesFail) {
  // Nothing is written into this data root, so Startup finds neither form of the file.
  tsTempDataRoot root;
  gmPathfinderManager::Startup("Levels/None/");
  gmPathfinderManager* manager = gmPathfinderManager::GetInstance();
  // The manager exists even though no map was found. Having an instance is thus no sign of a map;
  // IsMapLoaded is what tells.
  ASSERT_NE(manager, nullptr);
  EXPECT_FALSE(manager->IsMapLoaded());
  EXPECT_EQ(gmPathfinderManager::OnMap(mlVector3D(0, 0, 0), 0), nullptr);
  EXPECT_EQ(gmPathfinderManager::OnMapXY(mlVector3D(0, 0, 0), 0), nullptr);
  EXPECT_EQ(gmPathfinderManager::ClosestSectorTo(mlVector3D(0, 0, 0)), nullptr);
  mlVector3D out;
  EXPECT_FALSE(manager->SnapToGround(mlVector3D(0, 0, 0), out));
}

TEST_F(PathfindTest, OlderFilesReadTheirOwnPortalAndSectorForms) {
  // The box from (0, 0, 0) to (0, 4, 2) is flat in x. Its centre is (0, 2, 1), and the width is
  // its extent along y, which is 4.
  const OldPortal v2{mlVector3D(0, 0, 0), mlVector3D(0, 4, 2), 0, 0, 1};
  auto map = tsPathfind::Read(OldFile(2, v2), false);
  EXPECT_EQ(map->GetVersion(), 2u);
  ASSERT_EQ(map->GetPortals().size(), 1u);
  const auto* portal = static_cast<const gmPathfindPortal_AxisAligned*>(map->GetPortals()[0].get());
  EXPECT_EQ(portal->GetType(), 0);
  EXPECT_EQ(portal->GetPosition(0).x, 0.0f);
  EXPECT_EQ(portal->GetPosition(0).y, 2.0f);
  EXPECT_EQ(portal->GetPosition(0).z, 1.0f);
  EXPECT_EQ(portal->GetWidth(), 4.0f);
  // Reading enters the portal into the lists of both sectors it joins, which is what lets it be
  // crossed from either side.
  EXPECT_EQ(map->GetSectors()[0]->GetPortals().size(), 1u);
  EXPECT_EQ(map->GetSectors()[1]->GetPortals().size(), 1u);

  OldPortal acrossY = v2;
  // Flat in y this time, so the width is taken along x: from -3 to 5 makes 8. The file is marked
  // as version 1, which shares the box form with version 2.
  acrossY.a = mlVector3D(-3, 4, 0);
  acrossY.b = mlVector3D(5, 4, 2);
  acrossY.axis = 1;
  auto yMap = tsPathfind::Read(OldFile(1, acrossY), false);
  EXPECT_EQ(static_cast<const gmPathfindPortal_AxisAligned*>(yMap->GetPortals()[0].get())->GetWidth(), 8.0f);

  OldPortal acrossZ = v2;
  // An old portal across z is dropped on reading. It must not be left in the sectors' own lists
  // either, where it would be a pointer to nothing.
  acrossZ.axis = 2;
  auto discarded = tsPathfind::Read(OldFile(2, acrossZ), false);
  EXPECT_TRUE(discarded->GetPortals().empty());
  EXPECT_TRUE(discarded->GetSectors()[0]->GetPortals().empty());
  EXPECT_TRUE(discarded->GetSectors()[1]->GetPortals().empty());

  // Version 3: the position form, terrain costs, and listeners without toggle lists.
  const OldPortal v3{mlVector3D(0, 2, 1), mlVector3D(3, 0, 0), 0, 0, 1};
  // The width of 3 is taken as written, not derived. The two lists name different sectors, so an
  // open list read as a close list could be told apart by its ID.
  const std::vector<unsigned> open = {1}, close = {0};
  auto v3map = tsPathfind::Read(OldFile(3, v3, &open, &close), false);
  ASSERT_EQ(v3map->GetPortals().size(), 1u);
  EXPECT_EQ(static_cast<const gmPathfindPortal_AxisAligned*>(v3map->GetPortals()[0].get())->GetWidth(), 3.0f);
  ASSERT_EQ(v3map->GetListeners().size(), 1u);
  EXPECT_EQ(v3map->GetListeners()[0]->GetSectorsToOpen().size(), 1u);
  EXPECT_EQ(v3map->GetListeners()[0]->GetSectorsToClose().size(), 1u);
  EXPECT_TRUE(v3map->GetListeners()[0]->GetSectorsToToggle().empty());

  // A portal naming a sector no sector carries joins nothing.
  OldPortal unknown = v3;
  // Only IDs 0 and 1 exist. The portal is dropped as a whole: sector 0, whose ID was valid, must
  // not keep one half of it.
  unknown.two = 7;
  auto lost = tsPathfind::Read(OldFile(3, unknown), false);
  EXPECT_TRUE(lost->GetPortals().empty());
  EXPECT_TRUE(lost->GetSectors()[0]->GetPortals().empty());
}

TEST_F(PathfindTest, AFileWithoutListenersLoadsAndWritesAnEmptyListenerBlock) {
  auto map = tsPathfind::Read(OldFile(3, OldPortal{mlVector3D(0, 2, 1), mlVector3D(3, 0, 0), 0, 0, 1}), false);
  EXPECT_TRUE(map->GetListeners().empty());
  // Reading a version 3 file and writing it out again turns it into version 4, so the output has
  // the listener block the input lacked.
  const std::string text = tsPathfind::Write(*map, false);
  EXPECT_NE(text.find("~gmPathfindEventListeners"), std::string::npos);
  // Labels are padded to 16 characters: the 13 of this one and three spaces stand before the
  // value. The searches in the damaged file test depend on the same padding.
  EXPECT_NE(text.find("ListenerCount   0"), std::string::npos);
  EXPECT_EQ(text.find("TerrainCost"), std::string::npos) << "version 4 has none";
}

TEST_F(PathfindTest, ListenerSectorsTheMapDoesNotHaveAreDropped) {
  // Of the open list, 9 is dropped while 1 and 0 stay in their order. The close list loses its
  // only entry and ends up empty, which is not an error.
  const std::vector<unsigned> open = {1, 9, 0}, close = {12};
  auto map = tsPathfind::Read(OldFile(3, OldPortal{mlVector3D(0, 2, 1), mlVector3D(3, 0, 0), 0, 0, 1}, &open, &close),
                              false);
  const gmPathfindEventListener& l = *map->GetListeners()[0];
  ASSERT_EQ(l.GetSectorsToOpen().size(), 2u);
  EXPECT_EQ(l.GetSectorsToOpen()[0]->GetID(), 1u);
  EXPECT_EQ(l.GetSectorsToOpen()[1]->GetID(), 0u);
  EXPECT_TRUE(l.GetSectorsToClose().empty());
  // Fires the event with the shortened lists in place. There is no expectation here; the line
  // passes if the listener gets through without touching a sector that was dropped.
  gmEventSystem::RegisterEvent("Door")->Trigger();
}

// A position has to lie strictly inside the map's outer bounds, so being exactly on 0 or 20 in x
// counts as off. Callers that clamp a point to the bounds must therefore stop short of them.
TEST_F(PathfindTest, PositionsOnTheOuterBoundAreOffTheMap) {
  auto map = tsPathfind::Corridor(2);
  struct Case {
    mlVector3D p;
    bool on;
  };
  for (const Case& c : {Case{mlVector3D(0, 5, 2), false}, Case{mlVector3D(20, 5, 2), false},
                        Case{mlVector3D(5, 0, 2), false}, Case{mlVector3D(5, 10, 2), false},
                        Case{mlVector3D(5, 5, 0), false}, Case{mlVector3D(5, 5, 4), false},
                        Case{mlVector3D(0.001f, 5, 2), true}, Case{mlVector3D(19.999f, 9.999f, 3.999f), true}}) {
    EXPECT_EQ(map->Bounds(c.p), c.on) << c.p.x << " " << c.p.y << " " << c.p.z;
    EXPECT_EQ(map->GetSector3D(c.p, nullptr, 0) != nullptr, c.on);
    // GetSector looks in the plane only, so the two cases at z = 0 and z = 4 say nothing about it
    // and are skipped.
    if (c.p.z > 0.0f && c.p.z < 4.0f) {
      EXPECT_EQ(map->GetSector(c.p, nullptr, 0) != nullptr, c.on);
    }
  }
  // On the seam between the two boxes: in 3-D both contain it and the first wins; in the plane neither does.
  EXPECT_EQ(map->GetSector3D(mlVector3D(10, 5, 2), nullptr, 0), map->GetSectors()[0].get());
  EXPECT_EQ(map->GetSector(mlVector3D(10, 5, 2), nullptr, 0), nullptr);
  // The sector passed as a hint is asked before the others, so on a seam it decides which of the
  // two is returned.
  EXPECT_EQ(map->GetSector3D(mlVector3D(10, 5, 2), map->GetSectors()[1].get(), 0), map->GetSectors()[1].get());
}

// A point drawn into a sector towards somewhere beyond it, whose halving lands a probe exactly on the sector's
// edge: where that edge is the map's outer edge (corners, far and near sides, straight out and slanting), the
// point must come back on the map, or nothing could ever search for it; on a seam between two sectors it stays
// in its own.
TEST_F(PathfindTest, APointDrawnIntoASectorAtTheMapsEdgeIsOnTheMap) {
  auto map = tsPathfind::Grid(2);  // sectors 0 [0,10]x[0,10], 1 [0,10]x[10,20], 2 [10,20]x[0,10], 3 [10,20]x[10,20]
  struct Case {
    const char* what;
    std::uint32_t sector;
    mlVector3D from, towards, edge;  // edge: where the segment leaves the sector
  };
  // The fractions are chosen so that halving hits the edge exactly. From (15, 15) to (25, 25), one
  // half gives (20, 20). From (17, 16.25) the difference is (8, 10), and three eighths of it again
  // gives (20, 20). From x = 8 to x = -24, a quarter gives 0. A point exactly there would be off
  // the map.
  const Case cases[] = {
      {"out over the far corner, halfway", 3, mlVector3D(15, 15, 2), mlVector3D(25, 25, 2), mlVector3D(20, 20, 2)},
      {"out over the far corner, three eighths", 3, mlVector3D(17, 16.25f, 2), mlVector3D(25, 26.25f, 2),
       mlVector3D(20, 20, 2)},
      {"out over the far side in x", 2, mlVector3D(15, 5, 2), mlVector3D(25, 5, 2), mlVector3D(20, 5, 2)},
      {"slanting out over the far side in y", 1, mlVector3D(4, 17, 2), mlVector3D(8, 23, 2), mlVector3D(6, 20, 2)},
      {"out over the near corner", 0, mlVector3D(5, 5, 2), mlVector3D(-5, -5, 2), mlVector3D(0, 0, 2)},
      {"out over the near side, a quarter of the way", 0, mlVector3D(8, 3, 2), mlVector3D(-24, 3, 2),
       mlVector3D(0, 3, 2)},
      {"across the seam into the next sector", 0, mlVector3D(5, 5, 2), mlVector3D(15, 5, 2), mlVector3D(10, 5, 2)},
  };
  for (const Case& c : cases) {
    const gmPathfindSector* sector = map->GetSectors()[c.sector].get();
    const mlVector3D in = sector->MovePointInside(c.from, c.towards);
    EXPECT_EQ(map->GetSector3D(in, nullptr, 0), sector) << c.what << ": (" << in.x << ", " << in.y << ")";
    // No further from the edge than one step of the halving.
    const float step = (c.towards - c.from).Magnitude() / 64.0f;
    // One step is a 64th of the segment, as six halvings leave: 14.14 / 64, about 0.22, in the
    // first case. The extra one percent allows for rounding.
    EXPECT_LE((in - c.edge).Magnitude(), step * 1.01f) << c.what;
    // The point must have stayed short of the edge, measured from the start; landing on the edge
    // or past it fails.
    EXPECT_LT((in - c.from).Magnitude(), (c.edge - c.from).Magnitude()) << c.what;
  }
}

TEST_F(PathfindTest, OfOverlappingSectorsTheFirstWinsUnlessTheOtherIsTheHint) {
  gmPathfinderMap map;
  gmPathfindSector* a = AddBox(map, 0, mlVector3D(0, 0, 0), mlVector3D(10, 10, 4));
  gmPathfindSector* b = AddBox(map, 1, mlVector3D(5, 5, 0), mlVector3D(15, 15, 4));
  // Overlaps neither of the others. It stretches the map to x = 100, which makes the ten columns
  // of the look-up grid 10 wide each.
  AddBox(map, 2, mlVector3D(0, 20, 0), mlVector3D(100, 30, 4));
  map.Finish();
  // Lies in both a, which ends at 10, and b, which begins at 5, so only the order of adding or the
  // hint can decide.
  const mlVector3D p(7, 7, 1);
  EXPECT_EQ(map.GetSector(p, nullptr, 0), a);
  EXPECT_EQ(map.GetSector3D(p, nullptr, 0), a);
  EXPECT_EQ(map.GetSector(p, b, 0), b);
  EXPECT_EQ(map.GetSector3D(p, b, 0), b);
  EXPECT_EQ(map.GetSector(p, nullptr, 0x04), a) << "flags the sector lacks exclude nothing";
  // The last argument names flags that rule a sector out. With 0x40 set on a, the same position
  // now falls to b.
  a->SetFlags(0x40);
  EXPECT_EQ(map.GetSector(p, nullptr, 0x40), b);
  EXPECT_EQ(map.GetSector(mlVector3D(99.9f, 25, 1), nullptr, 0), map.GetSectors()[2].get()) << "cell 9 holds it";
  // 100 / 10 would give column 10, one past the last, so the index is held at 9. Numbers below the
  // map and values that are not numbers end up in column 0.
  EXPECT_EQ(map.GetLookupGrid().GetIndexX(100.0f), 9);
  EXPECT_EQ(map.GetLookupGrid().GetIndexX(-50.0f), 0) << "held at 0 too";
  EXPECT_EQ(map.GetLookupGrid().GetIndexX(std::nanf("")), 0);
}

TEST_F(PathfindTest, AMapFlatInXUsesOneCellAcross) {
  gmPathfinderMap map;
  // Minimum and maximum x are both 5, so the map has no width to divide into columns. Any x,
  // however large, must still give a usable index.
  AddBox(map, 0, mlVector3D(5, 0, 0), mlVector3D(5, 10, 4));
  map.Finish();
  EXPECT_EQ(map.GetLookupGrid().GetIndexX(5.0f), 0);
  EXPECT_EQ(map.GetLookupGrid().GetIndexX(1e30f), 0);
  EXPECT_EQ(map.GetSector(mlVector3D(5, 5, 1), nullptr, 0), nullptr) << "nothing lies strictly inside";
}

TEST_F(PathfindTest, TheClosestSectorComparesThePolygonNotItsBox) {
  gmPathfinderMap map;
  auto poly = std::make_unique<gmPathfindSector>();
  poly->Setup(0, mlVector3D(0, 0, 0), mlVector3D(10, 10, 4), 0);
  // A right triangle whose slanted edge runs from (10, 0) to (0, 10), that is along x + y = 10.
  // Its bounding box is the full 10 by 10 square.
  poly->SetPolygon({0, 0, 10, 0, 0, 10}, 2.0f, 4.0f);
  gmPathfindSector* triangle = map.AddSector(std::move(poly));
  gmPathfindSector* box = AddBox(map, 1, mlVector3D(12, 8, 0), mlVector3D(20, 20, 4));
  map.Finish();
  // Inside the triangle's box but beyond its slanted edge: the box is 1.0 away in 3-D (clamped to the
  // triangle's box it would be 0), the slanted edge about 2.8.
  const mlVector3D p(9, 9, 2);
  EXPECT_EQ(map.GetSector3D(p, nullptr, 0), nullptr);
  // The point is 3 from the box's side at x = 12 and 8 / 1.414, about 5.7, from the slanted edge.
  // Measured to the triangle's bounding box the distance would be 0 and the wrong sector would
  // win.
  EXPECT_EQ(map.GetClosestSector(p, nullptr), box);
  EXPECT_EQ(map.GetClosestSector(mlVector3D(2, 2, 2), nullptr), triangle);
  // Here the triangle is the nearer one, 5 away from its side at x = 0, although the point lies in
  // no sector at all.
  EXPECT_EQ(map.GetClosestSector(mlVector3D(-5, 3, 2), nullptr), triangle);
}

TEST_F(PathfindTest, AStraightWalkCrossesAtMostThirteenPortals) {
  auto map = tsPathfind::Corridor(16);
  // Walks from the middle of the first box to the middle of box number sectors, crossing one
  // portal fewer than that. For 14 the goal is x = 135 with 13 crossings, the most that is
  // allowed.
  const auto walk = [&](int sectors) {
    return map->PsuedoLineOfSight(mlVector3D(5, 5, 2), mlVector3D(10.0f * sectors - 5.0f, 5, 2));
  };
  EXPECT_TRUE(walk(1)) << "within one sector";
  EXPECT_TRUE(walk(14)) << "13 crossings";
  EXPECT_FALSE(walk(15)) << "14 crossings";
  EXPECT_FALSE(map->PsuedoLineOfSight(mlVector3D(5, 5, 2), mlVector3D(5, 50, 2))) << "off the map";
  // A jump portal is not walked through.
  gmPathfinderMap jumpMap;
  // The boxes touch at x = 10 and the line between the points is free, so the refusal can only
  // come from the kind of portal.
  gmPathfindSector* a = AddBox(jumpMap, 0, mlVector3D(0, 0, 0), mlVector3D(10, 10, 4));
  gmPathfindSector* b = AddBox(jumpMap, 1, mlVector3D(10, 0, 0), mlVector3D(20, 10, 4));
  auto jump = std::make_unique<gmPathfindJumpPortal>(mlVector3D(10, 0, 2), mlVector3D(10, 10, 2), mlVector3D(10, 0, 2),
                                                     mlVector3D(10, 10, 2), mlVector3D(10, 0, 3), mlVector3D(10, 10, 3));
  jump->SetSectors(a, b);
  jumpMap.AddPortal(std::move(jump));
  jumpMap.Finish();
  EXPECT_FALSE(jumpMap.PsuedoLineOfSight(mlVector3D(5, 5, 2), mlVector3D(15, 5, 2)));
  // A narrow portal off the line: the walk leaves through the wall.
  auto narrow = tsPathfind::Corridor(2, 2.0f);
  // The opening is 2 wide around y = 5, so it covers 4 to 6. A line along y = 1 meets the wall.
  // The line from 5 to 5.5 crosses x = 10 at y = 5.25 and passes.
  EXPECT_FALSE(narrow->PsuedoLineOfSight(mlVector3D(5, 1, 2), mlVector3D(15, 1, 2)));
  EXPECT_TRUE(narrow->PsuedoLineOfSight(mlVector3D(5, 5, 2), mlVector3D(15, 5.5f, 2)));
}

// --- damaged files ---

namespace {

// Changes the first match only. An ASSERT can't be used in a function that returns a value, so a
// missing text is reported with EXPECT and the input comes back unchanged.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

}  // namespace

// Each case changes one thing in a good file, so that the message can be tied to that fault. The
// counts in a file must be checked against the end of their block before anything is read by them.
TEST_F(PathfindTest, DamagedFilesStopWithALineNamingTheFault) {
  auto map = EveryKind();
  const std::string text = tsPathfind::Write(*map, false);
  struct Case {
    const char* name;
    std::string bytes;
    const char* message;
  };
  // 4294967295 is -1 when read as a signed 32-bit number. The two-vertex case also removes the
  // last pair of coordinates, so that count and data agree and only the rule of three vertices can
  // object. The ID case changes the first match, which is sector 0, and 1632 is the first value
  // refused.
  const Case cases[] = {
      {"negative vertex count", Replace(text, "VertCount       3", "VertCount       4294967295"),
       "a negative polygon VertCount"},
      {"vertex count beyond its block", Replace(text, "VertCount       3", "VertCount       9"),
       "a polygon VertCount beyond the end of its block"},
      {"two vertices", Replace(Replace(text, "VertCount       3", "VertCount       2"), "30 5 20 10", "30 5"),
       "a polygon of fewer than 3 vertices"},
      {"sector ID 1632 before the last", Replace(text, "ID              0", "ID              1632"),
       "a sector ID of 1632 or more"},
      {"unknown portal block", Replace(text, "~Portal_NonAligned", "~Portal_Bent"), "an unknown portal block"},
      {"negative listener count", Replace(text, "TurnOnCnt       1", "TurnOnCnt       -1"), "a negative TurnOnCnt"},
      {"listener count beyond its block", Replace(text, "ToggleCnt       2", "ToggleCnt       5"),
       "a ToggleCnt beyond the end of its block"},
      {"turn-off count beyond its block", Replace(text, "TurnOffCnt      1", "TurnOffCnt      40"),
       "a TurnOffCnt beyond the end of its block"},
      {"cut short", text.substr(0, text.find("~gmPathfindPortals") + 25), "breaks off"},
      {"no sector block", "Version 4\n~gmPathfindThings\n{\n}\n", "no \\\"gmPathfindSectors\\\" block"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each read runs in a child process, because a damaged file ends the program with exit code 1.
    // The pattern is matched against the error output and requires the source, an offset and the
    // reason.
    EXPECT_EXIT(tsPathfind::Read(c.bytes, false), ::testing::ExitedWithCode(1),
                std::string("Bad data in .* at offset [0-9]+: .*") + c.message);
  }
  // The same damage in the binary form: the last sector's ID is refused too.
  gmPathfinderMap big;
  // The map holds this single sector, and building and writing it raises no complaint. The refusal
  // therefore has to come from the reader.
  AddBox(big, 1632, mlVector3D(0, 0, 0), mlVector3D(10, 10, 4));
  big.Finish();
  EXPECT_EXIT(tsPathfind::Read(tsPathfind::Write(big, true), true), ::testing::ExitedWithCode(1),
              "Bad data in .* at offset [0-9]+: a sector ID of 1632 or more");
  const std::string binary = tsPathfind::Write(*map, true);
  // Listeners come last in the file, so the cut falls near the end. Only the start of the message
  // is checked, since which field breaks first depends on where the cut lands.
  EXPECT_EXIT(tsPathfind::Read(binary.substr(0, binary.size() - 30), true), ::testing::ExitedWithCode(1),
              "Bad data in .*");
}
