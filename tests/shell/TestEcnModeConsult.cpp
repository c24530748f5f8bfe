#include "EcnModeConsult.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(ModesConsultation, ToutEstPermisDesLeDemarrage) {
  const uint8_t tous[9] = {1, 1, 1, 1, 1, 1, 1, 1, 1};
  EXPECT_EQ(std::memcmp(&DroitsConsultation, tous, sizeof tous), 0);
}

TEST(ModesConsultation, ValeursParDefaut) {
  std::memset(ModesConsultation.data(), 0x5A, sizeof ModesConsultation);
  InitialiserModesConsultation();
  for (std::size_t n = 0; n < 2; ++n) {
    // An empty password: the mode is not defined.
    EXPECT_TRUE(VerifierMotDePasse(std::string_view(), ModesConsultation[n].MotDePasse));
    const auto* droits = reinterpret_cast<const uint8_t*>(&ModesConsultation[n].Droits);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(droits[i], n == 0 ? 1 : 0) << n << ' ' << i;
  }
}

}  // namespace
