// The reflection registry: type names, fields through JSON, operations by name, and classes that
// register more than once.

#include <string>
#include <vector>

#include "Engine/TypeRegistry.h"
#include "tests/Engine/EngineFixture.h"

namespace vt::test {
namespace {

// Registers a small component in the global registry, then reads, writes and calls it through the
// resulting TypeInfo while checking the live object directly. The registry outlives a single test,
// so the fixture registers Tile before each one, which undoes any renaming or trimming done by an
// earlier test. Entries belong to a class and carry a name: registering the class again rewrites
// its entry in place, while a name held by a different class is refused with an exception. Several
// tests therefore compare entry pointers as well as names.
class Tile : public Component {
 public:
  // The dump test spells out these defaults as exact text, so changing one means changing that
  // string too.
  int kind = 1;
  float speed = 0.5f;
  bool special = false;
  std::string label = "tile";
  Vector3 offset{0, 0, 0};
  std::vector<int> path;
  // Not registered as a field, so it stays out of the JSON dump and the tests read it directly to
  // see what an operation did.
  int hits = 0;
  void Hit() { ++hits; }
  void Reset() { hits = 0; }
};

// Never registered, so its components have a null type().
class Unlisted : public Component {};
class First : public Component {
 public:
  void Poke() {}
};
class Second : public Component {};

class RegistryTest : public EngineTest {
 protected:
  RegistryTest() { RegisterTile(); }
  // Tests also call this just to get the entry; the repeat registration rebuilds the same
  // description. The order of the Field calls is the order in which DumpFields writes the keys.
  static const TypeInfo& RegisterTile() {
    TypeRegistry::Global()
        .Add<Tile>("RegTile")
        .Field("kind", &Tile::kind)
        .Field("speed", &Tile::speed)
        .Field("special", &Tile::special)
        .Field("label", &Tile::label)
        .Field("offset", &Tile::offset)
        .Field("path", &Tile::path)
        .Operation("Hit", &Tile::Hit)
        .Operation("Reset", &Tile::Reset);
    return *TypeRegistry::Global().Find("RegTile");
  }
  Tile* NewTile() { return world().CreateNode("tile")->AddComponent<Tile>(); }
};

TEST_F(RegistryTest, AClassIsFoundByNameAndByTypeAndKnowsItsInstances) {
  const TypeInfo* byName = TypeRegistry::Global().Find("RegTile");
  ASSERT_NE(byName, nullptr);
  EXPECT_EQ(byName->name, "RegTile");
  EXPECT_EQ(TypeRegistry::Global().Find(typeid(Tile)), byName);
  EXPECT_TRUE(TypeRegistry::Global().Has("RegTile"));
  EXPECT_FALSE(TypeRegistry::Global().Has("regtile"));
  EXPECT_EQ(NewTile()->type(), byName);
  EXPECT_EQ(world().CreateNode("u")->AddComponent<Unlisted>()->type(), nullptr);
  // Made through the registry, a component is of the class and has its type at once.
  Component* made = world().CreateNode("made")->AddComponent(*byName);
  EXPECT_NE(dynamic_cast<Tile*>(made), nullptr);
  EXPECT_EQ(made->type(), byName);
}

TEST_F(RegistryTest, FieldsAreReadAndWrittenAsJson) {
  const TypeInfo& type = RegisterTile();
  Tile* t = NewTile();
  // Compared as text, which pins key order and number form as well as values: whole floats keep
  // their ".0" and a vector is an array of three.
  EXPECT_EQ(
      type.DumpFields(*t).dump(),
      R"({"kind":1,"speed":0.5,"special":false,"label":"tile","offset":[0.0,0.0,0.0],"path":[]})");
  type.FindField("kind")->set(*t, Json(4));
  type.FindField("label")->set(*t, Json("火"));
  type.FindField("offset")->set(*t, Json::parse("[1, 2, 3]"));
  type.FindField("path")->set(*t, Json::parse("[3, 1]"));
  EXPECT_EQ(t->kind, 4);
  EXPECT_EQ(t->label, "火");
  EXPECT_EQ(t->offset, Vector3(1, 2, 3));
  EXPECT_EQ(t->path, (std::vector<int>{3, 1}));
  EXPECT_EQ(type.FindField("kind")->get(*t), Json(4));
  EXPECT_EQ(type.FindField("missing"), nullptr);
}

TEST_F(RegistryTest, AValueOfTheWrongTypeIsAFieldErrorAndTheFieldStaysAsItWas) {
  const TypeInfo& type = RegisterTile();
  Tile* t = NewTile();
  // Starts non-empty so that a half-done write shows: for [1, "x"], storing the 1 before failing
  // on "x" would leave something other than [7].
  t->path = {7};
  const Json before = type.DumpFields(*t);
  struct Case {
    const char* field;
    const char* json;
  };
  // Near misses are not converted: "4" is not parsed, 4.5 is not cut to 4, 1 is not true, and {}
  // is not an empty list.
  const Case cases[] = {
      {"kind", "\"4\""}, {"kind", "4.5"},      {"speed", "\"fast\""},  {"special", "1"},
      {"label", "null"}, {"offset", "[1, 2]"}, {"path", "[1, \"x\"]"}, {"path", "{}"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.field << " = " << k.json);
    EXPECT_THROW(type.FindField(k.field)->set(*t, Json::parse(k.json)), FieldError);
  }
  EXPECT_EQ(type.DumpFields(*t), before);
}

TEST_F(RegistryTest, OperationsAreFoundByNameAndCallTheirComponent) {
  const TypeInfo& type = RegisterTile();
  // Two instances show that an operation acts on the component passed to call, not on one shared
  // by the type: the counts end at 2 and 1.
  Tile* a = NewTile();
  Tile* b = NewTile();
  type.FindOperation("Hit")->call(*a);
  type.FindOperation("Hit")->call(*a);
  type.FindOperation("Hit")->call(*b);
  EXPECT_EQ(a->hits, 2);
  EXPECT_EQ(b->hits, 1);
  type.FindOperation("Reset")->call(*a);
  EXPECT_EQ(a->hits, 0);
  EXPECT_EQ(type.FindOperation("hit"), nullptr);
  EXPECT_EQ(type.FindOperation(""), nullptr);
}

TEST_F(RegistryTest, RegisteringAgainStartsTheDescriptionAfresh) {
  const TypeInfo* first = TypeRegistry::Global().Find("RegTile");
  Tile* t = NewTile();
  ASSERT_EQ(t->type(), first);
  TypeRegistry::Global()
      .Add<Tile>("RegTile")
      .Field("kind", &Tile::kind)
      .Operation("Hit", &Tile::Hit);
  const TypeInfo* again = TypeRegistry::Global().Find("RegTile");
  EXPECT_EQ(again, first);  // the same entry: components that know their type keep a good one
  // Six fields and two operations shrink to one of each, so the new description replaces the old
  // one instead of merging with it.
  EXPECT_EQ(again->fields.size(), 1u);
  EXPECT_EQ(again->operations.size(), 1u);
  // This component was made before the second registration, yet it sees the shortened description.
  EXPECT_EQ(t->type()->FindField("speed"), nullptr);

  // Under a new name, the old one is free again.
  TypeRegistry::Global().Add<Tile>("RegTileRenamed");
  EXPECT_EQ(TypeRegistry::Global().Find("RegTile"), nullptr);
  EXPECT_EQ(TypeRegistry::Global().Find("RegTileRenamed"), first);
  EXPECT_EQ(TypeRegistry::Global().Find(typeid(Tile))->name, "RegTileRenamed");
  // Taking the old name back frees the new one in the same way.
  RegisterTile();
  EXPECT_EQ(TypeRegistry::Global().Find("RegTileRenamed"), nullptr);
}

TEST_F(RegistryTest, ASecondClassUnderATakenNameIsRefusedAndTheFirstKeepsIt) {
  TypeRegistry::Global().Add<First>("RegShared").Operation("Poke", &First::Poke);
  const TypeInfo* first = TypeRegistry::Global().Find("RegShared");
  ASSERT_NE(first, nullptr);
  // Caught by hand instead of with EXPECT_THROW because the message is checked too.
  try {
    TypeRegistry::Global().Add<Second>("RegShared");
    ADD_FAILURE() << "a second class took the name";
  } catch (const TypeNameTaken& e) {
    EXPECT_STREQ(e.what(),
                 "the type name \"RegShared\" is taken by another class; a second class cannot "
                 "register under it");
  }
  EXPECT_EQ(TypeRegistry::Global().Find("RegShared"), first);
  EXPECT_EQ(first->type, std::type_index(typeid(First)));
  EXPECT_EQ(first->operations.size(), 1u);  // the refused class changed nothing
  EXPECT_EQ(TypeRegistry::Global().Find(typeid(Second)), nullptr);

  // Nor can a registered class move onto a name another class has; it keeps its own.
  TypeRegistry::Global().Add<Second>("RegSecond");
  EXPECT_THROW(TypeRegistry::Global().Add<Second>("RegShared"), TypeNameTaken);
  // The refusal has to come before the old name is released, or Second would be left without an
  // entry here.
  EXPECT_EQ(TypeRegistry::Global().Find("RegSecond")->type, std::type_index(typeid(Second)));

  // A name given up by its class is free for another one.
  TypeRegistry::Global().Add<First>("RegFirst");
  // The same call that threw above now succeeds, since First has moved to "RegFirst"; Second gives
  // up "RegSecond" in turn.
  TypeRegistry::Global().Add<Second>("RegShared");
  EXPECT_EQ(TypeRegistry::Global().Find("RegShared")->type, std::type_index(typeid(Second)));
  EXPECT_EQ(TypeRegistry::Global().Find("RegSecond"), nullptr);
}

}  // namespace
}  // namespace vt::test
