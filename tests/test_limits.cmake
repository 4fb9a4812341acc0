# Limits of the tests that take long by design: whole-game runs under Xvfb,
# the font tables that go through every kind of font and setting, the
# seeded storms, and the network layer's exit, load and burst tests. Under
# the sanitizers on a machine with one busy loop per core they take several
# times their plain time, so each gets a limit of its own far above what it
# needs there; every other test has ctest's
# --timeout (300 s in tools/test.sh). Names that a build lacks are ignored.
set(gx_long_tests
  TolvenarGame.ThousandsOfRandomKeyPressesInALevelCrashNothing
  TolvenarGame.ClosingTheWindowEndsTheProgramCleanly
  TolvenarGame.PlaysFromTheStartMenuThroughAllSixLevelsBackToTheMenuAndQuits
  TtfFontAsSdlTtf.DrawsWhatSdlTtfDrawsForEveryHandleSettingAndKindOfFont
  TtfFontAsSdlTtf.EveryXBitmapFontOpensAndDrawsAsSdlTtf
  TtfFontAsSdlTtf.GlyphCacheStormStaysWithinItsBoundsAndDrawsAsSdlTtf
  TtfFontThreads.GlyphCacheStormOfThreadsStaysWithinItsBoundsAndDrawsAsSdlTtf
  OpenGlAgainstSoftware.RandomSequencesLookTheSame
  OpenGlAgainstSoftware.SeedsThatFoundDifferences
  StretchedDraw.AZoomedDrawCoversItsTargetToThePixel
  WidgetSceneStressTest.NoticeHandlersMayChangeTheSceneAtRandom
  ApplicationProcess.OpensARealWindowAndEndsWhenTheWindowManagerClosesIt
  cross_storm.FixedSeeds
  cross_storm.EveryEndOrder
  network_storm.FixedSeeds
  network_exit.EndingWithoutQuitIsCleanAndDoesNotHang
  network_exit.AThreadTheQuitGaveUpIsJoinedAtTheLatestByTheExitHandler
  network_exit.StoppingTheKitFirstQuitsTheLayerBeforeItGoes
  socket_load.TwoHundredClientsExchangeAThousandMessagesEach
  hostile_peer.ABurstOfFiveHundredConnectsIsAllAccepted)
foreach(test ${gx_long_tests})
  set_tests_properties(${test} PROPERTIES TIMEOUT 900)
endforeach()
