#include "Flux.h"

#include <gtest/gtest.h>

#include <QBuffer>

#include <cstdint>
#include <vector>

namespace {

// A write or a reservation (filled by the caller) of a given length.
struct Appel {
  bool Reservation;
  std::size_t Longueur;
};

void Jouer(TFluxEcriture& Flux, const std::vector<Appel>& Appels) {
  uint8_t valeur = 1;
  for (const Appel& a : Appels) {
    std::vector<uint8_t> octets(a.Longueur);
    for (uint8_t& o : octets) o = valeur++;
    if (a.Reservation) {
      uint8_t* place = Flux.Reserver(a.Longueur);
      std::copy(octets.begin(), octets.end(), place);
    } else {
      Flux.Ecrire(octets.data(), octets.size());
    }
  }
}

}  // namespace

// Onto a device, writes and reservations around the chunk's size, past it and past the
// buffer's room give the bytes and the count they give into a byte block.
TEST(FluxEcriture, UnPeripheriqueRecoitCeQueRecoitUnBloc) {
  constexpr std::size_t K = 1024;
  const std::vector<std::vector<Appel>> cas = {
      {{false, 3}, {true, 0}, {true, 12}, {false, 0}},
      {{false, 64 * K - 1}, {true, 1}, {true, 7}, {false, 5}},
      {{true, 64 * K}, {true, 64 * K}, {false, 1}},
      {{false, 60 * K}, {true, 32 * K}, {true, 32 * K}, {false, 64 * K + 3}, {true, 12}},
      {{false, 100}, {true, 300 * K}, {false, 200 * K}, {true, 5}, {true, 70 * K}},
  };
  for (std::size_t i = 0; i < cas.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "cas " << i);
    std::vector<uint8_t> bloc;
    uint64_t ecritsBloc;
    {
      TFluxEcriture flux(bloc);
      Jouer(flux, cas[i]);
      ecritsBloc = flux.Ecrits();
    }
    QBuffer peripherique;
    ASSERT_TRUE(peripherique.open(QIODevice::WriteOnly));
    {
      TFluxEcriture flux(peripherique);
      Jouer(flux, cas[i]);
      EXPECT_EQ(flux.Ecrits(), ecritsBloc);
      flux.Vider();
    }
    EXPECT_EQ(static_cast<std::size_t>(peripherique.data().size()), bloc.size());
    EXPECT_TRUE(std::equal(bloc.begin(), bloc.end(), reinterpret_cast<const uint8_t*>(peripherique.data().constData())));
  }
}

TEST(FluxEcriture, UnPeripheriqueQuiRefuseLEcritureLeDit) {
  QBuffer peripherique;
  ASSERT_TRUE(peripherique.open(QIODevice::ReadOnly));
  TFluxEcriture flux(peripherique);
  const uint8_t octets[4] = {1, 2, 3, 4};
  flux.Ecrire(octets, sizeof octets);
  EXPECT_THROW(flux.Vider(), EErreurEcriture);
  // Nothing is left to send.
  EXPECT_NO_THROW(flux.Vider());
}
