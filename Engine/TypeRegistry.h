#pragma once
// The reflection registry: for each component class its type name, a factory, its public fields
// (by the names the game's data uses) and its invokable operations. Scene and prefab loading,
// delayed calls by name, button bindings and the automation state dump all read it.
//
// A class registers itself once, from its static Register function:
//   registry.Add<MiniItween>("MiniItween")
//       .Field("f_DelayTime", &MiniItween::f_DelayTime)
//       .Operation("Attack", &MainPlay::Attack);
// A field that links to nodes (a SceneLink, or a std::vector or std::array of them) is registered
// like any other; the registry also lists it among the type's links, which the engine resolves
// before Awake (Engine/SceneLink.h).

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "Engine/FieldCodec.h"

namespace vt {

class Component;
class Node;
class NodePath;

// Told about a link that names nothing: the field (with the index of a list entry,
// "ButtonOBJ[2]"), the path and what is wrong.
using LinkMiss =
    std::function<void(const std::string& field, const NodePath& path, const std::string& problem)>;

// Field types that link to nodes provide ResolveLinkField (found by argument-dependent lookup;
// Engine/SceneLink.h has those of SceneLink), and their fields are resolved by the engine.
template <class F>
concept LinkFieldType = requires(F& f, const Node& holder, const std::string& name,
                                 const LinkMiss& miss) {
  ResolveLinkField(f, holder, name, miss);
};

struct FieldInfo {
  std::string name;
  std::function<Json(const Component&)> get;
  // Throws FieldError on a value of the wrong type; the field is unchanged then.
  std::function<void(Component&, const Json&)> set;
};

// A field that links to nodes (a SceneLink, or a list or fixed array of them). `resolve` finds
// every link of the field on a component, seen from its node, and tells `miss` about each one
// that names nothing.
struct LinkInfo {
  std::string field;
  std::function<void(Component&, const LinkMiss&)> resolve;
};

struct OperationInfo {
  std::string name;
  std::function<void(Component&)> call;
};

struct TypeInfo {
  std::string name;
  std::type_index type = typeid(void);
  std::function<std::unique_ptr<Component>()> create;
  std::vector<FieldInfo> fields;
  std::vector<OperationInfo> operations;
  std::vector<LinkInfo> links;  // the fields among `fields` that link to nodes

  const FieldInfo* FindField(std::string_view fieldName) const;
  const OperationInfo* FindOperation(std::string_view operationName) const;
  // Every field as a JSON object, keys in registration order.
  Json DumpFields(const Component& c) const;
};

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  template <class F>
  TypeBuilder& Field(std::string name, F T::*member) {
    info_.fields.push_back(FieldInfo{std::move(name),
                                     [member](const Component& c) {
                                       return FieldCodec<F>::Write(static_cast<const T&>(c).*
                                                                   member);
                                     },
                                     [member](Component& c, const Json& j) {
                                       static_cast<T&>(c).*member = FieldCodec<F>::Read(j);
                                     }});
    if constexpr (LinkFieldType<F>)
      info_.links.push_back(
          LinkInfo{info_.fields.back().name,
                   [member, name = info_.fields.back().name](Component& c, const LinkMiss& miss) {
                     T& holder = static_cast<T&>(c);
                     ResolveLinkField(holder.*member, holder.node(), name, miss);
                   }});
    return *this;
  }

  // A field read and written through functions: a value that is not kept as a plain member.
  // `set` throws FieldError on a bad value (and then changes nothing).
  TypeBuilder& Property(std::string name, std::function<Json(const T&)> get,
                        std::function<void(T&, const Json&)> set) {
    info_.fields.push_back(FieldInfo{
        std::move(name),
        [get = std::move(get)](const Component& c) { return get(static_cast<const T&>(c)); },
        [set = std::move(set)](Component& c, const Json& j) { set(static_cast<T&>(c), j); }});
    return *this;
  }

  TypeBuilder& Operation(std::string name, void (T::*op)()) {
    info_.operations.push_back(
        OperationInfo{std::move(name), [op](Component& c) { (static_cast<T&>(c).*op)(); }});
    return *this;
  }

 private:
  TypeInfo& info_;
};

// A second class registering under a type name that another class has.
class TypeNameTaken : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

class TypeRegistry {
 public:
  // The process-wide registry: class-level knowledge, like the classes themselves.
  static TypeRegistry& Global();

  // Registers T under `name`, or starts its description afresh if T is registered already
  // (under this name or another, which is then free again). Throws TypeNameTaken if another
  // class has the name; the registry is unchanged then.
  template <class T>
  TypeBuilder<T> Add(std::string name) {
    TypeInfo& info =
        Insert(std::move(name), typeid(T), [] { return std::unique_ptr<Component>(new T()); });
    return TypeBuilder<T>(info);
  }

  const TypeInfo* Find(std::string_view name) const;
  const TypeInfo* Find(std::type_index type) const;
  bool Has(std::string_view name) const { return Find(name) != nullptr; }

 private:
  TypeInfo& Insert(std::string name, std::type_index type,
                   std::function<std::unique_ptr<Component>()> create);

  std::vector<std::unique_ptr<TypeInfo>> types_;
  std::unordered_map<std::string, TypeInfo*> byName_;
  std::unordered_map<std::type_index, TypeInfo*> byType_;
};

}  // namespace vt
