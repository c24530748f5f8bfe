// The pick list of the school's lesson time slots: the first or last slot of an absence, or the
// slot at which a late student arrived.
#pragma once

#include <cstdint>

// Mode 0: first slot of an absence, 1: its last slot, 2: arrival of a late student.
// True when closed with OK; the chosen slot (the first one otherwise) is current in
// TableSequencesAbsence in every case.
bool SelectionnerSequence(int32_t Mode);
// The position of the chosen slot in kind-then-start order.
inline int32_t SequenceChoisie = 1;
inline bool ModeSequenceRetard = false;
