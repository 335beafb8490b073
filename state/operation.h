// SPDX-License-Identifier: GPL-3.0-or-later
// The operation of a card: addition and subtraction, which a game deals, and
// multiplication and division, which the tutorial works as well. Its value is
// the sign the game record has always held and the practice log writes, so a
// log or a record reads the same whatever the type.
#pragma once

#include <array>
#include <cstddef>

enum class Operation : char {
  none = 0,  // not chosen yet: a new game record
  add = '+',
  subtract = '-',
  multiply = 'x',
  divide = '/',
};

// Every operation, in the order of the tutorial's menu, the hall-of-fame
// families and their titles.
inline constexpr std::array<Operation, 4> kOperations = {Operation::add, Operation::subtract, Operation::multiply,
                                                         Operation::divide};
// The operations a game deals, in the order of the set-up menu: the practice
// log, its reader and the report know these.
inline constexpr std::array<Operation, 2> kGameOperations = {Operation::add, Operation::subtract};

// The sign as the record holds it and the practice log writes it: '+', '-', 'x', '/' (0 for none).
constexpr char sign_of(Operation op) { return static_cast<char>(op); }

// The operation whose sign is `sign`; none for any other byte.
constexpr Operation operation_of_sign(char sign) {
  for (const Operation op : kOperations)
    if (sign_of(op) == sign) return op;
  return Operation::none;
}

// The name: "Addition", "Subtraction", "Multiplication", "Division" ("" for none).
constexpr const char* name_of(Operation op) {
  switch (op) {
    case Operation::add:
      return "Addition";
    case Operation::subtract:
      return "Subtraction";
    case Operation::multiply:
      return "Multiplication";
    case Operation::divide:
      return "Division";
    case Operation::none:
      break;
  }
  return "";
}

// The letter of its family of hall-of-fame files, hallfame.a09 ...: 'a', 's', 'm', 'd' (0 for none).
constexpr char fame_letter(Operation op) {
  switch (op) {
    case Operation::add:
      return 'a';
    case Operation::subtract:
      return 's';
    case Operation::multiply:
      return 'm';
    case Operation::divide:
      return 'd';
    case Operation::none:
      break;
  }
  return 0;
}

// The answer of upper op lower: the sum, the difference, the product, the
// quotient (0 for a division by 0, and for none).
constexpr int answer_of(Operation op, int upper, int lower) {
  switch (op) {
    case Operation::add:
      return upper + lower;
    case Operation::subtract:
      return upper - lower;
    case Operation::multiply:
      return upper * lower;
    case Operation::divide:
      return lower == 0 ? 0 : upper / lower;
    case Operation::none:
      break;
  }
  return 0;
}

// The step of a game's written column method that moves a ten between the
// ones and the tens: addition carries one into the tens, subtraction borrows
// one from them. The tutorial's long multiplication and division are worked
// by their own routines and have none here.
enum class Regrouping : unsigned char { none, carry, borrow };

// The step of the operation's column method.
constexpr Regrouping regrouping_of(Operation op) {
  switch (op) {
    case Operation::add:
      return Regrouping::carry;
    case Operation::subtract:
      return Regrouping::borrow;
    case Operation::multiply:
    case Operation::divide:
    case Operation::none:
      break;
  }
  return Regrouping::none;
}

// Whether the ones of upper op lower need the step: a carry when they make 10
// or more, a borrow when the upper ones digit is the smaller.
constexpr bool ones_regroup(Operation op, int upper, int lower) {
  switch (regrouping_of(op)) {
    case Regrouping::carry:
      return upper % 10 + lower % 10 >= 10;
    case Regrouping::borrow:
      return upper % 10 < lower % 10;
    case Regrouping::none:
      break;
  }
  return false;
}

// Whether a game deals the operation (and so the practice log may hold it).
constexpr bool dealt_in_games(Operation op) {
  for (const Operation game_op : kGameOperations)
    if (game_op == op) return true;
  return false;
}

// The place of a game's operation in kGameOperations, for tables kept by
// operation; kGameOperations.size() for one a game does not deal.
constexpr std::size_t game_operation_index(Operation op) {
  for (std::size_t i = 0; i < kGameOperations.size(); ++i)
    if (kGameOperations[i] == op) return i;
  return kGameOperations.size();
}
