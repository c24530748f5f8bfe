#include "Flux.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QTemporaryFile>

#include <algorithm>
#include <string>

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

// Onto a device or into a block grown unzeroed, writes and reservations around the chunk's
// size, past it and past the buffer's room give the bytes and the count they give into a byte block.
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
    // A block whose reservations are not zeroed first, as an image of the base is written.
    OctetsBruts brut;
    brut.reserve(bloc.size());
    {
      TFluxEcriture flux(brut);
      Jouer(flux, cas[i]);
      EXPECT_EQ(flux.Ecrits(), ecritsBloc);
    }
    EXPECT_TRUE(std::equal(bloc.begin(), bloc.end(), brut.begin(), brut.end()));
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

namespace {

// A step of a read: bytes read, skipped or taken in place, or a return to a position.
struct Pas {
  enum { Lire, Sauter, Prendre, Revenir } Genre;
  std::size_t Valeur;
};

// The bytes each step gives (empty for a skip or a return), "!" for a read past the end,
// which ends the walk.
std::vector<std::string> Parcourir(TFluxLecture& Flux, const std::vector<Pas>& Pas_) {
  std::vector<std::string> donnes;
  for (const Pas& p : Pas_) {
    try {
      std::string octets;
      switch (p.Genre) {
        case Pas::Lire:
          octets.resize(p.Valeur);
          Flux.Lire(octets.data(), p.Valeur);
          break;
        case Pas::Sauter: Flux.Sauter(p.Valeur); break;
        case Pas::Prendre: octets.assign(reinterpret_cast<const char*>(Flux.Prendre(p.Valeur)), p.Valeur); break;
        case Pas::Revenir: Flux.Revenir(p.Valeur); break;
      }
      donnes.push_back(octets + '@' + std::to_string(Flux.Position()) + '/' + std::to_string(Flux.Restant()));
    } catch (const EReadVekError&) {
      donnes.push_back("!");
      break;
    }
  }
  return donnes;
}

}  // namespace

// Over a file read a small window at a time, reads, skips, bytes taken in place and returns
// across the windows' ends give what they give over the same bytes in memory; a read past the
// end, or past what a file shorter than announced holds, is refused.
TEST(FluxLecture, UnFichierLuParFenetresSeLitCommeEnMemoire) {
  QTemporaryFile fichier;
  ASSERT_TRUE(fichier.open());
  std::vector<uint8_t> octets(300);
  for (std::size_t i = 0; i < octets.size(); ++i) octets[i] = static_cast<uint8_t>(i * 7 + 3);
  ASSERT_EQ(fichier.write(reinterpret_cast<const char*>(octets.data()), 300), 300);
  ASSERT_TRUE(fichier.flush());
  using P = Pas;
  const std::vector<std::vector<Pas>> cas = {
      {{P::Lire, 5}, {P::Lire, 5}, {P::Lire, 20}, {P::Lire, 0}, {P::Lire, 270}, {P::Lire, 1}},
      {{P::Lire, 3}, {P::Prendre, 11}, {P::Prendre, 40}, {P::Lire, 2}, {P::Prendre, 246}, {P::Prendre, 0}},
      {{P::Sauter, 6}, {P::Lire, 4}, {P::Sauter, 50}, {P::Lire, 9}, {P::Sauter, 231}, {P::Sauter, 1}},
      {{P::Lire, 40}, {P::Revenir, 38}, {P::Lire, 4}, {P::Revenir, 1}, {P::Prendre, 12}, {P::Revenir, 100}},
      {{P::Lire, 299}, {P::Revenir, 0}, {P::Lire, 300}, {P::Lire, 1}},
      {{P::Prendre, 301}},
  };
  for (std::size_t annonce : {std::size_t{300}, std::size_t{290}}) {
    for (std::size_t i = 0; i < cas.size(); ++i) {
      SCOPED_TRACE(testing::Message() << "cas " << i << ", " << annonce << " octets annoncés");
      std::vector<uint8_t> memoire(octets.begin(), octets.begin() + static_cast<std::ptrdiff_t>(annonce));
      TFluxLecture enMemoire(memoire);
      std::vector<uint8_t> fenetre(7);
      TFluxLecture parFenetres(static_cast<int>(fichier.handle()), annonce, fenetre);
      EXPECT_EQ(Parcourir(parFenetres, cas[i]), Parcourir(enMemoire, cas[i]));
    }
  }
  std::vector<uint8_t> fenetre(7);
  TFluxLecture plusCourt(static_cast<int>(fichier.handle()), 320, fenetre);
  std::vector<uint8_t> lus(320);
  plusCourt.Lire(lus.data(), 300);
  EXPECT_TRUE(std::equal(octets.begin(), octets.end(), lus.begin()));
  EXPECT_THROW(plusCourt.Lire(lus.data(), 1), EReadVekError);
}
