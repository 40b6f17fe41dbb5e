/*
 * Makes an object's life token on first request and, at destruction, empties it for the remaining
 * references.
 */
#include "Engine/Object.h"

namespace vt {

Object::~Object() {
  if (token_) {
    token_->object = nullptr;
    token_->held = false;
    if (token_->refs == 0) delete token_;
  }
}

detail::LifeToken* Object::Token() {
  if (!token_) {
    token_ = new detail::LifeToken;
    token_->object = this;
  }
  return token_;
}

}  // namespace vt
