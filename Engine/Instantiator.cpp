// Building node trees from templates (prefabs and scene nodes), and the overrides of a prefab
// instance. The format is described at the top of Resources.h.

#include <string>

#include "Engine/JsonText.h"
#include "Engine/Log.h"
#include "Engine/Node.h"
#include "Engine/NodePath.h"
#include "Engine/Resources.h"
#include "Engine/TypeRegistry.h"
#include "Engine/World.h"

namespace vt {

namespace {
// The text under `key` of a template object, or `fallback` if there is none (or it is not a text).
std::string TextOr(const Json& object, const char* key, std::string fallback) {
  auto it = object.find(key);
  return it != object.end() && it->is_string() ? it->get<std::string>() : fallback;
}

// Paths built here serve log messages only: a root "Wall" with a child "Tile" gives "Wall/Tile",
// and an empty parent path adds no leading slash.
std::string Join(const std::string& path, const std::string& name) {
  return path.empty() ? name : path + "/" + name;
}
}  // namespace

// The whole tree, nested prefabs included, is built between one BeginBuild and one EndBuild. Build
// reports failure by returning null, so EndBuild still follows a template that could not be built,
// and the caller gets the null.
Node* Instantiator::Instantiate(const Prefab& prefab, Node* parent) {
  world_.BeginBuild();
  Node* node = Build(prefab.data, parent, prefab.path);
  world_.EndBuild();
  return node;
}

Node* Instantiator::Instantiate(const Prefab& prefab, const Vector3& position,
                                const Quaternion& rotation, Node* parent) {
  world_.BeginBuild();
  Node* node = Build(prefab.data, parent, prefab.path);
  // The position and rotation are set after Build, so they replace whatever the template and its
  // overrides gave the root node. The scale stays as the template set it.
  if (node) {
    node->SetPosition(position);
    node->SetRotation(rotation);
  }
  world_.EndBuild();
  return node;
}

// Starts the message path empty, so node paths in the log begin at the root of this template.
Node* Instantiator::Build(const Json& data, Node* parent, std::string_view where, int depth) {
  return BuildNode(data, parent, where, "", depth);
}

// Builds one node, then its children by recursion. The order decides who wins: the nested prefab
// is built complete with its own overrides, then this object's name, transform, components,
// children and active state are laid over it, and this object's overrides come last. Null means
// this node was not built; a bad component, field or override is only logged.
Node* Instantiator::BuildNode(const Json& data, Node* parent, std::string_view where,
                              const std::string& parentPath, int depth) {
  // Each child and each nested prefab adds a level, so a prefab that contains itself ends here
  // instead of recursing without end. Depth 32 is still built and 33 is refused.
  if (depth > 32) {
    log_.Error("Template " + std::string(where) + " nests too deeply");
    return nullptr;
  }
  if (!data.is_object()) {
    log_.Error("Template " + std::string(where) + " is not an object");
    return nullptr;
  }
  Node* node = nullptr;
  std::string prefabPath;
  if (auto it = data.find("prefab"); it != data.end() && it->is_string()) {
    prefabPath = it->get<std::string>();
    // A "prefab" key makes this object an instance: the node comes from the prefab's data, not
    // from CreateNode, and the rest of this object is applied on top of it.
    const Prefab* inner = resources_.Load(prefabPath);
    if (!inner) {
      log_.Error("Template " + std::string(where) + " uses the missing prefab " + prefabPath);
      return nullptr;
    }
    // The path restarts at "" and `where` becomes the inner prefab's path, so messages from inside
    // it name the template that holds the mistake. The depth carries on, which is what bounds
    // prefabs nested in prefabs.
    node = BuildNode(inner->data, parent, inner->path, "", depth + 1);
    if (!node) return nullptr;
  } else {
    node = world_.CreateNode(TextOr(data, "name", "Node"), parent);
  }
  // The fallback is the name the node already has, so an instance without a "name" keeps its
  // prefab's name. This comes before `path` is formed, so messages show the final name.
  node->name = TextOr(data, "name", node->name);
  const std::string path = Join(parentPath, node->name);
  const std::string at = "Template " + std::string(where) + ", node " + path;
  ApplyTransform(data, *node, at);

  // On a prefab instance these components are added to the ones the prefab brought. To change one
  // of those, an override is needed.
  if (auto comps = data.find("components"); comps != data.end() && comps->is_array()) {
    for (const Json& cj : *comps) {
      // An entry that is not an object gets an empty type name and goes through the same lookup
      // and message as an unknown type. Only that entry is skipped.
      const std::string typeName = cj.is_object() ? TextOr(cj, "type", "") : std::string();
      const TypeInfo* type = TypeRegistry::Global().Find(typeName);
      if (!type) {
        log_.Error(at + " names an unknown component type \"" + typeName + "\"");
        continue;
      }
      Component* c = node->AddComponent(*type);
      if (auto en = cj.find("enabled"); en != cj.end() && en->is_boolean())
        c->SetEnabled(en->get<bool>());
      if (auto fields = cj.find("fields"); fields != cj.end() && fields->is_object())
        SetFields(*fields, *c, *type, at + ": ");
    }
  }
  // The result is not checked: a child that fails has logged why, and its parent and siblings are
  // still built.
  if (auto children = data.find("children"); children != data.end() && children->is_array())
    for (const Json& child : *children) BuildNode(child, node, where, path, depth + 1);
  if (auto active = data.find("active"); active != data.end() && active->is_boolean())
    node->SetActive(active->get<bool>());
  // Overrides run once the components and children exist, so they can reach nodes from the prefab
  // as well as those this object added. They apply in list order, so a later entry wins over an
  // earlier one for the same value.
  if (auto overrides = data.find("overrides"); overrides != data.end()) {
    const std::string instance =
        prefabPath.empty() ? at : at + " (an instance of " + prefabPath + ")";
    if (!overrides->is_array()) {
      log_.Error(instance + ": overrides must be a list");
    } else {
      for (size_t i = 0; i < overrides->size(); ++i)
        ApplyOverride((*overrides)[i], *node, instance + ", override " + std::to_string(i));
    }
  }
  return node;
}

// Shared by templates and overrides. Values that are not given leave the node as it was, which
// lets an instance keep its prefab's transform.
void Instantiator::ApplyTransform(const Json& data, Node& node, const std::string& at) {
  // Each transform value on its own: a bad one is logged and skipped, the others still apply.
  auto transform = [&](const char* key, auto apply) {
    auto it = data.find(key);
    if (it == data.end()) return;
    try {
      apply(*it);
    } catch (const FieldError& e) {
      log_.Error(at + ", " + key + ": " + e.what());
    }
  };
  // The value is read in full before the setter is called, so a value that throws leaves the
  // node's old one in place.
  transform("position",
            [&](const Json& j) { node.SetLocalPosition(FieldCodec<Vector3>::Read(j)); });
  transform("rotation",
            [&](const Json& j) { node.SetLocalRotation(FieldCodec<Quaternion>::Read(j)); });
  // Runs after "rotation", so if both are given and valid, the Euler angles win.
  transform("euler", [&](const Json& j) {
    node.SetLocalRotation(EulerDegrees(FieldCodec<Vector3>::Read(j)));
  });
  transform("scale", [&](const Json& j) { node.SetLocalScale(FieldCodec<Vector3>::Read(j)); });
}

void Instantiator::SetFields(const Json& fields, Component& c, const TypeInfo& type,
                             const std::string& at) {
  // Fields are set in the order they are written, as Json keeps the order of its keys. An unknown
  // name or a refused value costs only that field.
  for (auto f = fields.begin(); f != fields.end(); ++f) {
    const FieldInfo* field = type.FindField(f.key());
    if (!field) {
      log_.Error(at + type.name + " has no field \"" + f.key() + "\"");
      continue;
    }
    try {
      field->set(c, f.value());
    } catch (const FieldError& e) {
      log_.Error(at + type.name + "." + f.key() + ": " + e.what());
    }
  }
}

// Works in two stages. First the keys, the path and the target are checked, and a mistake there
// drops the entry with nothing applied. After that each part applies on its own, so a bad
// component leaves the transform, name and active changes in place.
void Instantiator::ApplyOverride(const Json& entry, Node& instance, const std::string& at) {
  if (!entry.is_object()) {
    log_.Error(at + " is not an object");
    return;
  }
  static constexpr const char* kKeys[] = {"path",     "active",  "name",  "position",
                                          "rotation", "euler",   "scale", "component",
                                          "index",    "enabled", "fields"};
  // Collected in a flag instead of returning at once, so one load logs every wrong key of the
  // entry.
  bool keysOk = true;
  for (auto it = entry.begin(); it != entry.end(); ++it) {
    bool known = false;
    for (const char* k : kKeys) known |= it.key() == k;
    if (!known) {
      log_.Error(at + " has an unknown key \"" + it.key() + "\"");
      keysOk = false;
    }
  }
  auto pathIt = entry.find("path");
  NodePath nodePath;
  if (pathIt != entry.end() && pathIt->is_string()) nodePath = pathIt->get<std::string>();
  // A missing path or one that is not a text leaves nodePath as constructed and is refused here
  // too. A path from the root is refused because an override may only touch its own instance.
  if (nodePath.empty() || nodePath.fromRoot() || !nodePath.problem().empty()) {
    std::string got;
    if (pathIt != entry.end()) {
      got = ", got " + DescribeJson(*pathIt);
      if (!nodePath.problem().empty())
        got += ": " + nodePath.problem();
      else if (nodePath.fromRoot())
        got += ": a path from the root leaves the instance";
    }
    log_.Error(
        at + " needs the path of a node within the instance (\".\" for the instance itself)" + got);
    return;
  }
  const std::string& path = nodePath.text();
  Node* target = nodePath.Resolve(instance);
  if (!target) {
    log_.Error(at + ": the instance has no node at path \"" + path + "\"");
    return;
  }
  const std::string where = at + ", node \"" + path + "\"";
  const bool hasComponent = entry.contains("component");
  // These three keys describe a component, so without "component" there is nothing to apply them
  // to.
  for (const char* k : {"index", "enabled", "fields"})
    if (entry.contains(k) && !hasComponent) {
      log_.Error(where + ": \"" + k + "\" needs the \"component\" it is for");
      keysOk = false;
    }
  if (!keysOk) return;

  ApplyTransform(entry, *target, where);
  if (auto name = entry.find("name"); name != entry.end()) {
    if (name->is_string())
      target->name = name->get<std::string>();
    else
      log_.Error(where + ", name: expected a text, got " + name->type_name());
  }
  if (auto active = entry.find("active"); active != entry.end()) {
    if (active->is_boolean())
      target->SetActive(active->get<bool>());
    else
      log_.Error(where + ", active: expected true or false, got " + active->type_name());
  }
  if (!hasComponent) return;

  const Json& typeJson = entry["component"];
  const TypeInfo* type =
      typeJson.is_string() ? TypeRegistry::Global().Find(typeJson.get<std::string>()) : nullptr;
  if (!type) {
    log_.Error(where + ": \"component\" names no component type" +
               (typeJson.is_string() ? ": \"" + typeJson.get<std::string>() + "\"" : ""));
    return;
  }
  // Without an "index" the first component of the type is meant. An index that cannot be read ends
  // the entry instead of falling back to 0, which could change the wrong component.
  size_t index = 0;
  if (auto it = entry.find("index"); it != entry.end()) {
    try {
      index = FieldCodec<uint32_t>::Read(*it);
    } catch (const FieldError& e) {
      log_.Error(where + ", index: " + e.what());
      return;
    }
  }
  Component* c = nullptr;
  size_t seen = 0;
  // `seen` goes up only for live components of the wanted type, because the tests before it
  // short-circuit. With components A, B, A and index 1, the first A compares 0 and moves on, B is
  // not counted, and the second A compares 1 and is chosen.
  for (const auto& owned : target->components())
    if (!owned->IsDestroyRequested() && owned->type() == type && seen++ == index) {
      c = owned.get();
      break;
    }
  if (!c) {
    log_.Error(where + " has no " + type->name +
               (index ? " number " + std::to_string(index) + " (counting from 0)" : ""));
    return;
  }
  if (auto en = entry.find("enabled"); en != entry.end()) {
    if (en->is_boolean())
      c->SetEnabled(en->get<bool>());
    else
      log_.Error(where + ", " + type->name + ".enabled: expected true or false, got " +
                 en->type_name());
  }
  if (auto fields = entry.find("fields"); fields != entry.end()) {
    if (fields->is_object())
      SetFields(*fields, *c, *type, where + ": ");
    else
      log_.Error(where + ", fields: expected an object of field values, got " +
                 fields->type_name());
  }
}

}  // namespace vt
